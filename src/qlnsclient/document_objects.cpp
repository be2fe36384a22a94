#include "qlnsclient/document_objects.h"

#include "qlnsclient/session.h"
#include "qlnsclient/value_stream.h"

#include <bit>
#include <functional>

namespace qlnsclient {

using namespace platform::results;

void LinkChild(const Ptr<platform::IDispatch>& child, platform::IUnknown* parent)
{
    if (auto* node = dynamic_cast<TreeNode*>(child.Get()))
        node->LinkTo(parent);
}

void LinkChildren(const Variant::Array& children, platform::IUnknown* parent)
{
    for (const Variant& element : children)
        if (const auto* child = element.GetIf<Ptr<platform::IDispatch>>())
            LinkChild(*child, parent);
}

HRESULT PutChild(std::mutex& mutex, Ptr<platform::IDispatch>& field, const Variant& value,
                 platform::IUnknown* owner)
{
    Ptr<platform::IDispatch> child;
    if (const HRESULT result = PutObject(child, value); Failed(result))
        return result;
    std::lock_guard lock(mutex);
    if (child == field)
        return S_OK;
    LinkChild(field, nullptr);
    // The owner's reference is taken before the link, so that it does not count on the owner.
    field = child;
    child.Reset();
    LinkChild(field, owner);
    return S_OK;
}

namespace {

Ptr<IQlnsSessionState> StateOfObject(const Ptr<platform::IDispatch>& sessionInfo)
{
    const auto info = sessionInfo.As<IQLNSSessionInfo2>();
    if (!info)
        ThrowComFailure(E_UNEXPECTED);
    return StateOf(info);
}

void WriteValue(QlnsValueStream& stream, const std::string& text)
{
    stream.WriteString(text);
}
void WriteValue(QlnsValueStream& stream, std::int32_t number)
{
    stream.WriteInt32(number);
}
void WriteValue(QlnsValueStream& stream, double number)
{
    const auto bits = std::bit_cast<std::array<std::uint8_t, 8>>(number);
    stream.WriteBytes(platform::ByteView(bits.data(), bits.size()));
}

/// One entry of a change list, when its property changed: the code, the value before the first
/// change, the value now.
void WriteChange(QlnsValueStream& stream, const TrackedChange& change)
{
    std::visit(
        [&](const auto* field) {
            if (!field->changed)
                return;
            stream.WriteInt32(change.code);
            WriteValue(stream, field->previous);
            WriteValue(stream, field->value);
        },
        change.field);
}

/// A copy of the object at `index` of an array of objects, or the whole array without index.
HRESULT GetElement(const Variant& array, const Variant& index, Variant* out, bool emptyWithout)
{
    if (!out)
        return E_POINTER;
    const auto* elements = array.GetIf<Variant::Array>();
    if (!elements) {
        if (emptyWithout) {
            *out = Variant();
            return S_OK;
        }
        return DISP_E_BADINDEX;
    }
    if (IsMissing(index)) {
        *out = array;
        return S_OK;
    }
    std::size_t at = 0;
    if (const HRESULT result = PositionIn(elements->size(), index, at); Failed(result))
        return result;
    const auto* object = (*elements)[at].GetIf<Ptr<platform::IDispatch>>();
    *out = object ? Variant(*object) : (*elements)[at];
    return S_OK;
}

/// Replaces an owned array of children: the old ones are unlinked before the new ones are
/// copied in, so that the copy's references never count on this owner.
void ReplaceChildren(Variant& field, Variant::Array children, platform::IUnknown* owner)
{
    if (const auto* old = field.GetIf<Variant::Array>())
        LinkChildren(*old, nullptr);
    field = Variant(std::move(children));
    LinkChildren(*field.GetIf<Variant::Array>(), owner);
}

void UnlinkAll(const Variant& field)
{
    if (const auto* children = field.GetIf<Variant::Array>())
        LinkChildren(*children, nullptr);
}

/// Keeps the records of a failure, when there are any, as the object's last.
void Keep(std::mutex& mutex, LastErrorPlace& kept, LastErrorPlace records)
{
    if (!records)
        return;
    std::lock_guard lock(mutex);
    kept = std::move(records);
}

/// The parent as a caller sees it: the object or nothing held, or the container that an
/// identifier names, read from the service without the object's lock held. A failure's records
/// become the object's last in `kept`, when it keeps them.
HRESULT ParentOf(std::mutex& mutex, const Variant& held, const Ptr<platform::IDispatch>& heldInfo,
                 Variant* out, bool emptyStays, LastErrorPlace* kept = nullptr)
{
    if (!out)
        return E_POINTER;
    Variant parent;
    Ptr<platform::IDispatch> info;
    {
        std::lock_guard lock(mutex);
        parent = held;
        info = heldInfo;
    }
    if (parent.GetIf<Ptr<platform::IDispatch>>() || (emptyStays && parent.IsEmpty())) {
        *out = parent;
        return S_OK;
    }
    auto session = platform::MakeObject<Session>();
    if (const HRESULT result = session->put_SessionInfo(Variant(info)); Failed(result))
        return result;
    const HRESULT result = session->GetContainer(parent, out);
    if (Failed(result) && kept) {
        Variant records;
        session->get_Errors(&records);
        if (const auto* object = records.GetIf<Ptr<platform::IDispatch>>())
            Keep(mutex, *kept, object->As<basekit::IDispErrorExRecords>());
    }
    return result;
}

/// What "RzmGetExtInfo" asks of a document.
enum class ExtInfo : std::int32_t { UserBlock = 1, UserBlockGuid = 2, Penset = 3 };

/// Runs "RzmGetExtInfo" for one item of a document: `item` writes what follows its kind, and
/// `read` takes the reply before its closing int32.
void CallExtInfo(const Ptr<platform::IDispatch>& sessionInfo, const std::string& document,
                 ExtInfo kind, const std::function<void(QlnsValueStream&)>& item,
                 const std::function<void(QlnsValueStream&)>& read)
{
    const auto state = StateOfObject(sessionInfo);
    QlnsValueStream stream(state);
    stream.Call([&](QlnsValueStream& s) {
        Session::WriteHead(s, *state, "RzmGetExtInfo");
        s.WriteString(document);
        s.WriteInt32(static_cast<std::int32_t>(kind));
        item(s);
        s.WriteInt32(-1);
    });
    read(stream);
    stream.ReadClosingInt32();
}

/// A parent put keeps an object that is held already; anything else takes the new value.
HRESULT KeepObjectParent(std::mutex& mutex, Variant& parent, const Variant& value)
{
    std::lock_guard lock(mutex);
    if (!parent.GetIf<Ptr<platform::IDispatch>>())
        parent = value;
    return S_OK;
}

/// Runs a member of an object that keeps the records of its last failure.
template <class Body>
HRESULT RunKeeping(std::mutex& mutex, LastErrorPlace& kept, Body&& body)
{
    LastErrorPlace records;
    const HRESULT result = RunMember(&records, std::forward<Body>(body));
    Keep(mutex, kept, std::move(records));
    return result;
}

} // namespace

void ChangeTracking::SubmitTracked(const Ptr<platform::IDispatch>& sessionInfo, std::string_view op,
                                   const std::string& id, double& modifiedDate,
                                   std::span<const TrackedChange> changes,
                                   Variant* lastModifiedTime)
{
    if (!dirty_)
        return;
    // Sent once: a repeat could apply a change twice.
    const auto state = StateOfObject(sessionInfo);
    QlnsValueStream stream(state);
    Session::WriteHead(stream, *state, op);
    stream.WriteString(id);
    WriteValue(stream, modifiedDate);
    for (const TrackedChange& change : changes)
        WriteChange(stream, change);
    stream.WriteInt32(-1);
    stream.Exchange();
    const double time = stream.ReadDouble();
    stream.ReadClosingInt32();
    for (const TrackedChange& change : changes)
        std::visit([](auto* field) { field->changed = false; }, change.field);
    dirty_ = false;
    modifiedDate = time;
    if (lastModifiedTime)
        *lastModifiedTime = Variant(Variant::Date{time});
}

// Container.

HRESULT Container::get_Parent(Variant* value)
{
    return ParentOf(mutex_, parent_, sessionInfo_, value, false);
}

HRESULT Container::put_Parent(const Variant& value)
{
    return KeepObjectParent(mutex_, parent_, value);
}

HRESULT Container::SubmitChanges(Variant* lastModifiedTime)
{
    return RunMember(nullptr, [&] {
        std::lock_guard lock(mutex_);
        // In the service's order, the ten address lines last as codes 25 to 34.
        std::vector<TrackedChange> changes = {
            {16, &name_},      {15, &userDefinedId_}, {17, &visible_},
            {18, &diskQuota_}, {21, &canPublish_},    {22, &canPrint_},
            {23, &syncType_},  {35, &viewSfd_},       {24, &memo_}};
        for (std::int32_t i = 0; i < 10; ++i)
            changes.push_back({25 + i, &address_[i]});
        SubmitTracked(sessionInfo_, "UpdateContainer", id_, modifiedDate_, changes,
                      lastModifiedTime);
        return S_OK;
    });
}

// Document.

Document::~Document()
{
    UnlinkAll(pages_);
    // The references that AddRefParent took end with the document that took them.
    ReleaseParentReferences();
}

void Document::ReleaseParentReferences()
{
    if (const auto* object = parent_.GetIf<Ptr<platform::IDispatch>>())
        for (; parentReferences_ > 0; --parentReferences_)
            (*object)->Release();
}

HRESULT Document::get_Parent(Variant* value)
{
    return ParentOf(mutex_, parent_, sessionInfo_, value, true, &lastError_);
}

HRESULT Document::put_Parent(const Variant& value)
{
    std::lock_guard lock(mutex_);
    if (parent_.GetIf<Ptr<platform::IDispatch>>()) {
        ReleaseParentReferences();
        return S_OK;
    }
    parent_ = value;
    return S_OK;
}

HRESULT Document::AddRefParent()
{
    std::lock_guard lock(mutex_);
    if (const auto* object = parent_.GetIf<Ptr<platform::IDispatch>>()) {
        (*object)->AddRef();
        ++parentReferences_;
    }
    return S_OK;
}

HRESULT Document::SubmitChanges(Variant* lastModifiedTime)
{
    return RunKeeping(mutex_, lastError_, [&] {
        std::lock_guard lock(mutex_);
        if (!dirty_)
            return S_OK;
        std::string id;
        Check(id_.ConvertTo(id));
        const TrackedChange changes[] = {{1, &activePage_},   {2, &description_},
                                         {4, &sheet_},        {3, &printSequence_},
                                         {5, &disciplineId_}, {37, &revision_}};
        SubmitTracked(sessionInfo_, "UpdateRzm", id, modifiedDate_, changes, lastModifiedTime);
        return S_OK;
    });
}

HRESULT Document::GetUserBlock(bool guid, const Variant& name, Variant* value)
{
    if (!value)
        return E_POINTER;
    return RunKeeping(mutex_, lastError_, [&] {
        const std::string block = TextOf(name);
        Ptr<platform::IDispatch> info;
        std::string id;
        {
            std::lock_guard lock(mutex_);
            info = sessionInfo_;
            Check(id_.ConvertTo(id));
        }
        CallExtInfo(
            info, id, guid ? ExtInfo::UserBlockGuid : ExtInfo::UserBlock,
            [&](QlnsValueStream& s) { s.WriteString(block); },
            [&](QlnsValueStream& s) {
                *value = guid ? Variant(s.ReadString()) : Variant(s.ReadBlob());
            });
        return S_OK;
    });
}

HRESULT Document::get_UserBlock(const Variant& name, Variant* value)
{
    return GetUserBlock(false, name, value);
}
HRESULT Document::get_UserBlockGuid(const Variant& name, Variant* value)
{
    return GetUserBlock(true, name, value);
}

HRESULT Document::get_Page(const Variant& index, Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetElement(pages_, index, value, false);
}

HRESULT Document::put_Page(const Variant& index, const Variant& value)
{
    if (!IsMissing(index))
        return DISP_E_BADINDEX;
    const auto* pages = value.GetIf<Variant::Array>();
    if (!pages)
        return DISP_E_TYPEMISMATCH;
    std::lock_guard lock(mutex_);
    ReplaceChildren(pages_, *pages, static_cast<IQLNSDocument2*>(this));
    return S_OK;
}

HRESULT Document::InterfaceSupportsErrorInfo(const Guid& iid)
{
    if (ErrorInfoFor<IQLNSDocument, IQLNSDocument2>(iid) != S_OK)
        return S_FALSE;
    std::lock_guard lock(mutex_);
    platform::SetErrorInfo(lastError_.As<platform::IErrorInfo>());
    return S_OK;
}

// Small-format document.

HRESULT SfDocument::get_Parent(Variant* value)
{
    return ParentOf(mutex_, parent_, sessionInfo_, value, true, &lastError_);
}

HRESULT SfDocument::put_Parent(const Variant& value)
{
    return KeepObjectParent(mutex_, parent_, value);
}

HRESULT SfDocument::SubmitChanges(Variant* lastModifiedTime)
{
    return RunKeeping(mutex_, lastError_, [&] {
        std::lock_guard lock(mutex_);
        const TrackedChange changes[] = {{19, &name_}, {20, &description_}, {36, &revision_}};
        SubmitTracked(sessionInfo_, "UpdateSfd", id_, modifiedDate_, changes, lastModifiedTime);
        return S_OK;
    });
}

// Page.

Page::~Page()
{
    for (const auto* child : {&preview_, &thumbnail_, &drawing_})
        LinkChild(*child, nullptr);
    UnlinkAll(stamps_);
}

HRESULT Page::get_Stamp(const Variant& index, Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetElement(stamps_, index, value, true);
}

HRESULT Page::put_Stamp(const Variant& index, const Variant& value)
{
    std::lock_guard lock(mutex_);
    if (IsMissing(index)) {
        const auto* stamps = value.GetIf<Variant::Array>();
        if (!stamps)
            return E_INVALIDARG;
        ReplaceChildren(stamps_, *stamps, static_cast<IQLNSPage*>(this));
        return S_OK;
    }
    // One element: replaced in place, within the bounds of the array held.
    const auto* stamps = stamps_.GetIf<Variant::Array>();
    if (!stamps)
        return DISP_E_BADINDEX;
    std::size_t at = 0;
    if (const HRESULT result = PositionIn(stamps->size(), index, at); Failed(result))
        return result;
    Variant::Array replaced = *stamps;
    replaced[at] = value;
    ReplaceChildren(stamps_, std::move(replaced), static_cast<IQLNSPage*>(this));
    return S_OK;
}

HRESULT Page::get_Penset(Variant* value)
{
    if (!value)
        return E_POINTER;
    return RunMember(nullptr, [&] {
        Ptr<platform::IDispatch> info;
        std::int32_t number = 0;
        {
            std::lock_guard lock(mutex_);
            info = sessionInfo_;
            number = page_;
        }
        const auto owner = ParentObject().As<IQLNSDocument>();
        if (!owner)
            ThrowComFailure(E_UNEXPECTED);
        Variant id;
        Check(owner->get_ID(&id));
        CallExtInfo(
            info, TextOf(id), ExtInfo::Penset, [&](QlnsValueStream& s) { s.WriteInt32(number); },
            [&](QlnsValueStream& s) {
                platform::Bytes bytes = s.ReadBlob();
                // A four-byte field that the pen set does not use follows its bytes.
                static_cast<void>(s.ReadInt32());
                *value = Variant(std::move(bytes));
            });
        return S_OK;
    });
}

// Stamp and stamp preview.

Stamp::~Stamp()
{
    LinkChild(preview_, nullptr);
}

HRESULT Stamp::get_Image(const Variant& type, Variant* value)
{
    return GetImage(
        type, &images_, ComFailures::Recorded,
        [&] { return FetchImage(sessionInfo_, "GetStamp", PlaceOfPage(ParentObject()), &index_); },
        value);
}

HRESULT StampPreview::get_Image(const Variant& type, Variant* value)
{
    return GetImage(
        type, &images_, ComFailures::Bare,
        [&] {
            const auto owner = ParentObject().As<IQLNSStamp>();
            if (!owner)
                ThrowComFailure(E_UNEXPECTED);
            Variant page;
            Check(owner->get_Parent(&page));
            const auto* pageObject = page.GetIf<Ptr<platform::IDispatch>>();
            return FetchImage(sessionInfo_, "GetStampPreview",
                              PlaceOfPage(pageObject ? *pageObject : nullptr), &index_);
        },
        value);
}

} // namespace qlnsclient
