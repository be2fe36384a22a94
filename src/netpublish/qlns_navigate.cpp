#include "netpublish/qlns_navigate.h"

#include "netpublish/com_boundary.h"
#include "netpublish/error_report.h"
#include "netpublish/errors.h"
#include "platform/error.h"
#include "platform/text.h"

#include <array>
#include <utility>

namespace netpublish {
namespace {

using platform::Ptr;
using qlnsclient::IQLNSContainer;
using qlnsclient::IQLNSDocument;
using qlnsclient::IQLNSDocument2;
using qlnsclient::IQLNSDrawing;
using qlnsclient::IQLNSPage;
using qlnsclient::IQLNSPreview;
using qlnsclient::IQLNSSfDocument;
using qlnsclient::IQLNSThumbnail;

struct TypeRow {
    std::string_view text;
    ContainerType type;
    std::string_view description;
};

constexpr std::array TypeRows = {
    TypeRow{"VAULT", ContainerType::Vault, "Vault Containers"},
    TypeRow{"ACCOUNT", ContainerType::Account, "Account Containers"},
    TypeRow{"CLIENT", ContainerType::Client, "Client Containers"},
    TypeRow{"PROJECT", ContainerType::Project, "Project Containers"},
    TypeRow{"ISSUE", ContainerType::Issue, "Issue Containers"},
    TypeRow{"DRAWING", ContainerType::Drawing, "Drawings"},
};

const TypeRow* RowOf(std::string_view typeText)
{
    const std::string key = platform::ToUpper(platform::TrimRight(typeText));
    for (const TypeRow& row : TypeRows) {
        if (row.text == key)
            return &row;
    }
    return nullptr;
}

constexpr std::string_view DocumentTypeText = "DRAWING";
constexpr std::string_view ContainerRevision = "A-1";
constexpr std::int32_t PictureForm = 2; ///< the picture object, of the image's three forms

std::string TextOf(const Variant& value)
{
    std::string text;
    return platform::Succeeded(value.ConvertTo(text)) ? text : std::string();
}

/// A property of a service object, raised with the object's records when it fails.
template <class T, class I>
Variant Read(const Ptr<T>& object, HRESULT (I::*get)(Variant*))
{
    Variant value;
    Check(((*object).*get)(&value), object);
    return value;
}

std::int32_t NumberOf(const Variant& value)
{
    std::int32_t number = 0;
    CheckCode(value.ConvertTo(number));
    return number;
}

/// The active page of a document.
Ptr<IQLNSPage> ActivePage(const Ptr<platform::IDispatch>& document)
{
    const Ptr<IQLNSDocument> doc = Require<IQLNSDocument>(document);
    const Variant active = Read(doc, &IQLNSDocument::get_ActivePage);
    Variant page;
    Check(doc->get_Page(active, &page), doc);
    return RequireObject<IQLNSPage>(page);
}

/// The thumbnail or preview of the active page as a picture: both have a size and images.
template <class Image>
HRESULT PictureOfPage(const Ptr<platform::IDispatch>& document,
                      HRESULT (IQLNSPage::*part)(Variant*), Variant& picture,
                      std::string_view operation)
{
    try {
        const Ptr<IQLNSDocument> doc = Require<IQLNSDocument>(document);
        (void)Read(doc, &IQLNSDocument::get_Name);
        const Ptr<IQLNSPage> page = ActivePage(document);
        const Ptr<Image> image = RequireObject<Image>(Read(page, part));
        const std::int32_t height = NumberOf(Read(image, &Image::get_Height));
        const std::int32_t width = NumberOf(Read(image, &Image::get_Width));
        if (height < 1 || width < 1)
            RaiseComError(NETPUB_E_ZEROSIZETHUMB);
        Variant shown;
        Check(image->get_Image(Variant(PictureForm), &shown), image);
        picture = std::move(shown);
        return platform::S_OK;
    } catch (...) {
        picture = Variant(Variant::Null{});
        return CurrentFailureCode(operation);
    }
}

/// Where a listing tells its progress; nothing when nobody watches.
class Listing {
public:
    explicit Listing(const ListingProgressOpener& opener)
    {
        if (opener)
            progress_ = opener();
    }

    /// False once the user has cancelled.
    bool Tell(std::string_view status, std::size_t done = 0, std::size_t total = 0)
    {
        if (!progress_)
            return true;
        return progress_->Report({.item = status, .totalDone = done, .totalSize = total});
    }

private:
    std::unique_ptr<platform::Progress> progress_;
};

} // namespace

ContainerType ContainerTypeOf(std::string_view typeText)
{
    const TypeRow* row = RowOf(typeText);
    return row ? row->type : ContainerType::Unknown;
}

bool ContainerTypeDescription(std::string_view typeText, std::string& description)
{
    const TypeRow* row = RowOf(typeText);
    description = row ? row->description : "Unknown";
    return row != nullptr;
}

std::string NavNode::IdText() const
{
    return TextOf(id);
}

void QLNSNavigate::SetSession(Ptr<qlnsclient::IQLNSSession2> session)
{
    session_ = std::move(session);
}

NavNode* QLNSNavigate::Find(std::string_view id) const
{
    const auto found = nodesById_.find(std::string(id));
    return found == nodesById_.end() ? nullptr : found->second;
}

NavNode* QLNSNavigate::MakeNode(const std::string& id)
{
    // A node stays where it is for the navigator's life; an identifier listed again names the new
    // node from now on.
    NavNode* node = nodes_.emplace_back(std::make_unique<NavNode>()).get();
    nodesById_[id] = node;
    return node;
}

NavNode* QLNSNavigate::Root()
{
    NavNode* root = MakeNode("");
    root->displayName = Variant("no name");
    root->revision = Variant("no rev");
    root->typeText = Variant("ROOT");
    root->id = Variant(std::string());
    root->typeCode = ContainerType::Unknown;
    root->ownerWord2 = static_cast<std::int32_t>(0xFFFF0000u);
    root->ownerWord3 = 16;
    return root;
}

HRESULT QLNSNavigate::GetCurrentNode(NavNode*& node) const
{
    NavNode* found = Find(currentId_);
    if (!found)
        return NETPUB_E_GUIDNOTFOUND;
    node = found;
    return platform::S_OK;
}

ContainerType QLNSNavigate::GetContainerType(const Variant& id)
{
    const std::string text = TextOf(id);
    if (text.empty())
        return ContainerType::Unknown;
    try {
        if (!session_)
            RaiseComError(NETPUB_E_BADPTR);
        Variant container;
        Check(session_->GetContainer(id, &container), session_);
        return ContainerTypeOf(
            TextOf(Read(RequireObject<IQLNSContainer>(container), &IQLNSContainer::get_Type)));
    } catch (...) {
        (void)CurrentFailureCode("GetContainerType");
        return ContainerType::Unknown;
    }
}

HRESULT QLNSNavigate::NavigateTo(const Variant& id, bool specificationsMode)
{
    currentId_ = TextOf(id);
    if (const NavNode* known = Find(currentId_); known && known->childrenLoaded) {
        if (!known->documentLevel)
            currentType_ = GetContainerType(id);
        return platform::S_OK;
    }
    currentType_ = GetContainerType(id);
    if (currentType_ == ContainerType::Issue)
        return HandleDocuments(currentId_, specificationsMode);
    return HandleContainers(currentId_);
}

HRESULT QLNSNavigate::HandleContainers(const std::string& id)
{
    try {
        Listing listing(progressOpener_);
        NavNode* parent = Find(id);
        if (!parent) {
            if (!id.empty() || !nodesById_.empty())
                return NETPUB_E_GUIDNOTFOUND;
            parent = Root();
        }
        if (!session_)
            RaiseComError(NETPUB_E_BADPTR);
        (void)listing.Tell("Querying Wuq Tessary for Containers");
        const std::optional<Variant::Array> children = GetContainerList(*session_, Variant(id));
        if (!children)
            return NETPUB_E_CONTAINER_SA;
        parent->childCount = static_cast<std::int32_t>(children->size());
        parent->firstChild = nullptr;
        NavNode* previous = nullptr;
        for (std::size_t at = 0; at < children->size(); ++at) {
            const Ptr<IQLNSContainer> container = RequireObject<IQLNSContainer>((*children)[at]);
            const Variant label = Read(container, &IQLNSContainer::get_UserDefinedID);
            const Variant name = Read(container, &IQLNSContainer::get_Name);
            const Variant childId = Read(container, &IQLNSContainer::get_ID);
            const Variant type = Read(container, &IQLNSContainer::get_Type);

            NavNode* node = MakeNode(TextOf(childId));
            node->typeCode = GetContainerType(childId);
            node->displayName = ContainerTypeOf(TextOf(type)) == ContainerType::Vault
                                    ? Variant(std::string(platform::TrimRight(TextOf(label))))
                                    : label;
            node->typeText = type;
            node->description = name;
            node->id = childId;
            node->revision = Variant(std::string(ContainerRevision));
            node->documentLevel = parent->typeCode == ContainerType::Issue;
            node->listNonEmpty = true;
            node->parent = parent;
            node->previousSibling = previous;
            (previous ? previous->nextSibling : parent->firstChild) = node;
            previous = node;

            std::string description;
            (void)ContainerTypeDescription(TextOf(type), description);
            const std::string status =
                platform::Characters("Downloading " + description + " from Wuq Tessary", 0, 255);
            if (!listing.Tell(status, at + 1, children->size()))
                break;
        }
        parent->childrenLoaded = true;
        return children->empty() ? NoChildContainers : platform::S_OK;
    } catch (...) {
        return CurrentFailureCode("HandleContainers");
    }
}

HRESULT QLNSNavigate::HandleDocuments(const std::string& id, bool specifications)
{
    const std::string_view operation = specifications ? "HandleSFDs" : "HandleThumbnails";
    try {
        Listing listing(progressOpener_);
        NavNode* parent = Find(id);
        if (!parent) {
            lastDocumentNode_ = nullptr;
            return NETPUB_E_GUIDNOTFOUND;
        }
        if (!session_)
            RaiseComError(NETPUB_E_BADPTR);
        (void)listing.Tell(specifications ? "Querying for Specifications"
                                          : "Querying Wuq Tessary for Documents");
        Variant listed;
        if (specifications)
            Check(session_->GetSfDocumentList(Variant(id), &listed), session_);
        else
            Check(session_->GetDocumentList(Variant(id), &listed), session_);
        const Variant::Array* documents = listed.GetIf<Variant::Array>();
        if (!documents)
            return NETPUB_E_CONTAINER_SA;

        std::uint32_t highest = 0;
        NavNode* previous = nullptr;
        parent->firstChild = nullptr;
        for (std::size_t at = 0; at < documents->size(); ++at) {
            NavNode* node = specifications ? ListSpecification((*documents)[at])
                                           : ListDrawing((*documents)[at]);
            node->typeText = Variant(std::string(DocumentTypeText));
            node->typeCode = ContainerType::Drawing;
            node->childrenLoaded = true;
            node->documentLevel = true;
            node->listNonEmpty = false;
            highest = std::max(highest, node->printSequence);

            node->parent = parent;
            node->previousSibling = previous;
            node->nextSibling = nullptr;
            node->firstChild = nullptr;
            (previous ? previous->nextSibling : parent->firstChild) = node;
            previous = node;
            if (!listing.Tell(specifications ? "" : "Downloading Documents from Wuq Tessary",
                              at + 1, documents->size()))
                break;
        }
        parent->childCount = static_cast<std::int32_t>(documents->size());
        printSequenceBase_ = highest >= MinimumSequenceBase ? highest : DefaultSequenceBase;
        lastDocumentNode_ = previous;
        return platform::S_OK;
    } catch (...) {
        return CurrentFailureCode(operation);
    }
}

NavNode* QLNSNavigate::DocumentNode(const Variant& id)
{
    // A document listed again keeps its node, so that what the dialog holds of it stays valid.
    const std::string key = TextOf(id);
    NavNode* node = Find(key);
    if (!node)
        node = MakeNode(key);
    node->id = id;
    return node;
}

NavNode* QLNSNavigate::ListSpecification(const Variant& element)
{
    const Ptr<IQLNSSfDocument> document = RequireObject<IQLNSSfDocument>(element);
    NavNode* node = DocumentNode(Read(document, &IQLNSSfDocument::get_ID));
    node->description = Read(document, &IQLNSSfDocument::get_Description);
    node->displayName = Read(document, &IQLNSSfDocument::get_Name);
    node->author = Read(document, &IQLNSSfDocument::get_Author);
    node->revision = Read(document, &IQLNSSfDocument::get_Revision);
    node->pageCount = NumberOf(Read(document, &IQLNSSfDocument::get_PageCount));
    node->printSequence =
        static_cast<std::uint32_t>(NumberOf(Read(document, &IQLNSSfDocument::get_PrintSequence)));
    const Variant modified = Read(document, &IQLNSSfDocument::get_ModifiedDate);
    node->modifiedDate = modified.GetIf<Variant::Date>() ? modified : Variant();
    node->thumbnail.Reset();
    node->hasThumbnail = false;
    return node;
}

NavNode* QLNSNavigate::ListDrawing(const Variant& element)
{
    const Ptr<IQLNSDocument2> document = RequireObject<IQLNSDocument2>(element);
    NavNode* node = DocumentNode(Read(document, &IQLNSDocument2::get_ID));
    node->discipline = Read(document, &IQLNSDocument2::get_Discipline);
    node->description = Read(document, &IQLNSDocument2::get_Description);
    node->displayName = Read(document, &IQLNSDocument2::get_Sheet);
    node->revision = Read(document, &IQLNSDocument2::get_Revision);
    const Ptr<platform::IDispatch> asDispatch = document.As<platform::IDispatch>();
    Variant modified;
    if (platform::Failed(GetModifiedDate(asDispatch, modified)) || !modified.GetIf<Variant::Date>())
        modified = Variant();
    node->modifiedDate = modified;
    node->printSequence =
        static_cast<std::uint32_t>(NumberOf(Read(document, &IQLNSDocument2::get_PrintSequence)));
    node->hasThumbnail = showThumbnails_;
    if (!showThumbnails_) {
        node->thumbnail.Reset();
        return node;
    }
    // A drawing without a picture keeps none new, and the listing goes on.
    Variant picture;
    if (platform::Succeeded(GetPicture(asDispatch, picture))) {
        if (const auto* object = picture.GetIf<Ptr<platform::IDispatch>>())
            node->thumbnail = object->As<qlnsclient::IQlnsPicture>();
    }
    return node;
}

HRESULT QLNSNavigate::GetGuidPreview(const Variant& id, Variant& picture)
{
    const NavNode* node = Find(TextOf(id));
    if (!node)
        return platform::S_OK;
    try {
        if (!session_)
            RaiseComError(NETPUB_E_BADPTR);
        Variant document;
        Check(session_->GetDocument(node->id, &document), session_);
        const auto* object = document.GetIf<Ptr<platform::IDispatch>>();
        if (!object)
            RaiseComError(NETPUB_E_BADPTR);
        return GetDocPreview(*object, picture);
    } catch (...) {
        return CurrentFailureCode("GetGuidPreview");
    }
}

void QLNSNavigate::GetDisciplines(const Variant& containerId, Variant& list)
{
    list = Variant();
    try {
        if (!session_)
            RaiseComError(NETPUB_E_BADPTR);
        Variant container;
        Check(session_->GetContainer(containerId, &container), session_);
        (void)RequireObject<IQLNSContainer>(container);
        Variant disciplines;
        Check(session_->GetDisciplineList(containerId, &disciplines), session_);
        list = std::move(disciplines);
    } catch (...) {
        (void)CurrentFailureCode("GetDisciplines");
    }
}

HRESULT QLNSNavigate::AddDiscipline(const Variant& containerId, const Variant& name, Variant& newId)
{
    try {
        if (!session_)
            RaiseComError(NETPUB_E_BADPTR);
        Variant created;
        Check(session_->CreateDiscipline(containerId, name, &created), session_);
        newId = Read(RequireObject<IQLNSContainer>(created), &IQLNSContainer::get_ID);
        return platform::S_OK;
    } catch (...) {
        (void)CurrentFailureCode("AddDiscipline");
        return platform::E_FAIL;
    }
}

std::optional<Variant::Array> GetContainerList(qlnsclient::IQLNSSession2& session,
                                               const Variant& id)
{
    Variant listed;
    Check(session.GetContainerList(id, &listed), &session);
    if (const Variant::Array* containers = listed.GetIf<Variant::Array>())
        return *containers;
    return std::nullopt;
}

HRESULT GetPicture(const Ptr<platform::IDispatch>& document, Variant& picture)
{
    return PictureOfPage<IQLNSThumbnail>(document, &IQLNSPage::get_Thumbnail, picture,
                                         "GetPicture");
}

HRESULT GetDocPreview(const Ptr<platform::IDispatch>& document, Variant& picture)
{
    return PictureOfPage<IQLNSPreview>(document, &IQLNSPage::get_Preview, picture, "GetDocPreview");
}

HRESULT GetModifiedDate(const Ptr<platform::IDispatch>& document, Variant& date)
{
    try {
        const Ptr<IQLNSPage> page = ActivePage(document);
        const Ptr<IQLNSDrawing> drawing =
            RequireObject<IQLNSDrawing>(Read(page, &IQLNSPage::get_Drawing));
        date = Read(drawing, &IQLNSDrawing::get_ModifiedDate);
        return platform::S_OK;
    } catch (...) {
        date = Variant(Variant::Null{});
        return CurrentFailureCode("GetModifiedDate");
    }
}

} // namespace netpublish
