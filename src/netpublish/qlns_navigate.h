// Walking the document service's containers (vault, account, client, project, issue) and the
// documents of an issue into a tree of nodes, for the navigation dialog. The tree only grows:
// a container other than an issue is listed once per navigator, an issue at every visit.
#pragma once

#include "platform/hresult.h"
#include "platform/progress.h"
#include "platform/variant.h"
#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/images.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace netpublish {

using platform::HRESULT;
using platform::Variant;

/// The levels of the service; the numbers are the navigation dialog's.
enum class ContainerType : std::int32_t {
    Vault = 0,
    Account = 1,
    Client = 2,
    Project = 3,
    Issue = 4,
    Drawing = 5,
    /// Any other type, the empty identifier, a failed query; also the tree's root.
    Unknown = 6,
};

/// The type of a type text, compared without trailing blanks and without case.
ContainerType ContainerTypeOf(std::string_view typeText);
/// "Vault Containers" ... "Drawings"; true for a known type, else false with "Unknown".
bool ContainerTypeDescription(std::string_view typeText, std::string& description);

/// A container, a drawing or a specification. Values are as the service gave them.
struct NavNode {
    /// Containers: UserDefinedID (a vault's without trailing blanks); drawings: Sheet;
    /// specifications: Name.
    Variant displayName;
    /// Containers: Type; documents: "DRAWING".
    Variant typeText;
    /// Containers: Name; documents: Description.
    Variant description;
    Variant discipline;
    /// A date, or empty.
    Variant modifiedDate;
    Variant author;
    Variant id;
    /// Containers: "A-1".
    Variant revision;
    bool childrenLoaded = false;
    /// Its parent is an issue.
    bool documentLevel = false;
    bool listNonEmpty = false;
    std::uint32_t printSequence = 0;
    /// When thumbnails were asked for and the service had one.
    platform::Ptr<qlnsclient::IQlnsPicture> thumbnail;
    bool hasThumbnail = false;
    /// Kept for the navigation dialog; the navigator does not use them.
    std::int32_t ownerWord1 = 0;
    std::int32_t ownerWord2 = 0;
    std::int32_t ownerWord3 = 0;
    /// Containers: how many children the service listed.
    std::int32_t childCount = 0;
    ContainerType typeCode = ContainerType::Unknown;
    /// Specifications.
    std::int32_t pageCount = 0;
    NavNode* parent = nullptr;
    NavNode* nextSibling = nullptr;
    NavNode* previousSibling = nullptr;
    NavNode* firstChild = nullptr;

    /// The identifier as text; "" for the root.
    std::string IdText() const;
};

/// Opens a progress window for one listing; it closes when the returned object goes. It reports
/// the status text as the item and the element count as the total, and tells the listing to stop
/// when the user cancels. Waiting window events are handled on each report.
using ListingProgressOpener = std::function<std::unique_ptr<platform::Progress>()>;

/// The print-sequence base when no document has one of at least MinimumSequenceBase.
inline constexpr std::uint32_t DefaultSequenceBase = 10000;
inline constexpr std::uint32_t MinimumSequenceBase = 5000;

class QLNSNavigate {
public:
    QLNSNavigate() = default;
    QLNSNavigate(const QLNSNavigate&) = delete;
    QLNSNavigate& operator=(const QLNSNavigate&) = delete;

    void SetSession(platform::Ptr<qlnsclient::IQLNSSession2> session);
    /// Without one the listings show no progress and run to the end.
    void SetProgressOwner(ListingProgressOpener opener) { progressOpener_ = std::move(opener); }
    void SetShowThumbnails(bool show) { showThumbnails_ = show; }

    /// After a document listing: its highest print sequence when that is at least 5000, else
    /// 10000.
    std::uint32_t PrintSequenceBase() const { return printSequenceBase_; }
    /// The last node that the last document listing appended.
    NavNode* LastDocumentNode() const { return lastDocumentNode_; }
    ContainerType CurrentType() const { return currentType_; }
    const std::string& CurrentId() const { return currentId_; }

    /// Lists the children of `id` ("" for the top) unless they are known: sub-containers, or for
    /// an issue its drawings (its specifications with `specificationsMode`). S_OK,
    /// NoChildContainers, NETPUB_E_GUIDNOTFOUND, NETPUB_E_CONTAINER_SA or the service's failure,
    /// which is reported.
    HRESULT NavigateTo(const Variant& id, bool specificationsMode = false);

    /// The node of the container last navigated to; NETPUB_E_GUIDNOTFOUND when there is none.
    HRESULT GetCurrentNode(NavNode*& node) const;
    /// The node of an identifier, or null.
    NavNode* Find(std::string_view id) const;

    /// Asks the service; Unknown for "" and after a failure, which is reported.
    ContainerType GetContainerType(const Variant& id);

    /// The preview of a known document's active page into `picture`; S_OK and nothing for an
    /// unknown identifier; NETPUB_E_ZEROSIZETHUMB when the service has none.
    HRESULT GetGuidPreview(const Variant& id, Variant& picture);

    /// The service's list of the container's disciplines; a failure is reported and leaves
    /// `list` empty.
    void GetDisciplines(const Variant& containerId, Variant& list);
    /// Creates a discipline and gives its identifier; E_FAIL after a reported failure.
    HRESULT AddDiscipline(const Variant& containerId, const Variant& name, Variant& newId);

private:
    HRESULT HandleContainers(const std::string& id);
    HRESULT HandleDocuments(const std::string& id, bool specifications);
    NavNode* MakeNode(const std::string& id);
    /// The node of a listed document, found or made, with its identifier.
    NavNode* DocumentNode(const Variant& id);
    /// Fill a document's node from a listed element; failures are raised.
    NavNode* ListSpecification(const Variant& element);
    NavNode* ListDrawing(const Variant& element);
    NavNode* Root();

    platform::Ptr<qlnsclient::IQLNSSession2> session_;
    std::vector<std::unique_ptr<NavNode>> nodes_;
    std::unordered_map<std::string, NavNode*> nodesById_;
    ListingProgressOpener progressOpener_;
    ContainerType currentType_ = ContainerType::Unknown;
    std::uint32_t printSequenceBase_ = 0;
    NavNode* lastDocumentNode_ = nullptr;
    bool showThumbnails_ = false;
    std::string currentId_;
};

/// The session's child containers of `id`, or none when the service's answer is not an array.
/// Failures are raised.
std::optional<Variant::Array> GetContainerList(qlnsclient::IQLNSSession2& session,
                                               const Variant& id);
/// The thumbnail, or preview, of a document's active page as a picture; S_OK, or the failure
/// with `picture` set to Null. NETPUB_E_ZEROSIZETHUMB when its size is below 1.
HRESULT GetPicture(const platform::Ptr<platform::IDispatch>& document, Variant& picture);
HRESULT GetDocPreview(const platform::Ptr<platform::IDispatch>& document, Variant& picture);
/// The modification date of the drawing of a document's active page; S_OK, or the failure
/// with `date` set to Null.
HRESULT GetModifiedDate(const platform::Ptr<platform::IDispatch>& document, Variant& date);

} // namespace netpublish
