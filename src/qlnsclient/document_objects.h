// The objects that describe the service's folders and stored documents. A document owns its
// pages; a page owns its drawing, preview, thumbnail and stamps; a stamp owns its stamp preview.
// Each child links back to its owner (ChildObject), so that a caller who keeps only a page keeps
// its document alive. An owner that ends unlinks the children that outlive it.
#pragma once

#include "qlnsclient/child_object.h"
#include "qlnsclient/document_interfaces.h"
#include "qlnsclient/errors.h"
#include "qlnsclient/images.h"
#include "qlnsclient/property_accessors.h"

#include <mutex>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace qlnsclient {

/// What an owner calls on its children to link or unlink them; reached without a reference, so
/// that an owner at its end can unlink what it held.
struct TreeNode {
    virtual void LinkTo(platform::IUnknown* parent) = 0;

protected:
    ~TreeNode() = default;
};

template <class... Interfaces>
class TreeChild : public ChildObject<Interfaces...>, public TreeNode {
public:
    void LinkTo(platform::IUnknown* parent) override { this->SetParent(parent); }

protected:
    /// The parent, with a new reference; null when there is none.
    Ptr<platform::IDispatch> ParentObject() const
    {
        platform::IUnknown* raw = this->Parent();
        return raw ? Ptr<platform::IUnknown>(raw).template As<platform::IDispatch>() : nullptr;
    }
    /// The parent as a caller sees it: a new reference, or none.
    HRESULT GetParentLink(Variant* out)
    {
        if (!out)
            return platform::E_POINTER;
        *out = Variant(ParentObject());
        return platform::S_OK;
    }
    /// A parent put keeps the pointer without a reference; Nothing or Empty clears the link.
    HRESULT PutParentLink(const Variant& value)
    {
        Ptr<platform::IDispatch> parent;
        if (const HRESULT result = PutObject(parent, value); Failed(result))
            return result;
        this->SetParent(parent.Get());
        return platform::S_OK;
    }
};

/// Links `child` to `parent` when it is one of this library's tree objects.
void LinkChild(const Ptr<platform::IDispatch>& child, platform::IUnknown* parent);
/// Links or unlinks every object of an array of objects.
void LinkChildren(const Variant::Array& children, platform::IUnknown* parent);
/// Replaces an owned child, under the owner's lock: the old one is unlinked, the new one linked
/// to `owner`.
HRESULT PutChild(std::mutex& mutex, Ptr<platform::IDispatch>& field, const Variant& value,
                 platform::IUnknown* owner);

/// A property that change tracking watches: its value, the value before the first tracked
/// change, and whether it changed since the last confirmed submission.
template <class T>
struct Tracked {
    T value{};
    T previous{};
    bool changed = false;
};

/// One entry of an update call's change list: the property's code and its field.
struct TrackedChange {
    std::int32_t code;
    std::variant<Tracked<std::string>*, Tracked<std::int32_t>*, Tracked<double>*> field;
};

/// The change tracking that containers and documents share.
class ChangeTracking {
protected:
    template <class T>
    void Track(Tracked<T>& field)
    {
        if (!tracking_ || field.changed)
            return;
        field.previous = field.value;
        field.changed = true;
        dirty_ = true;
    }
    /// Sends the changed properties of `changes`, in that order, in one update call `op` when
    /// anything changed, and throws when the call fails. Only a confirmed submission clears the
    /// changes (a failed one sends them again); the reply's time becomes `modifiedDate` and
    /// `lastModifiedTime`.
    void SubmitTracked(const Ptr<platform::IDispatch>& sessionInfo, std::string_view op,
                       const std::string& id, double& modifiedDate,
                       std::span<const TrackedChange> changes, Variant* lastModifiedTime);

    bool tracking_ = false;
    bool dirty_ = false;
};

// Accessor bodies for the classes below, beside those of property_accessors.h.
#define QLNS_TRACKED(Name, Kind, field)                                                            \
    HRESULT get_##Name(Variant* value) override                                                    \
    {                                                                                              \
        std::lock_guard lock(mutex_);                                                              \
        return Get##Kind(field.value, value);                                                      \
    }                                                                                              \
    HRESULT put_##Name(const Variant& value) override                                              \
    {                                                                                              \
        std::lock_guard lock(mutex_);                                                              \
        auto converted = field.value;                                                              \
        if (const HRESULT result = Put##Kind(converted, value); Failed(result))                    \
            return result;                                                                         \
        Track(field);                                                                              \
        field.value = converted;                                                                   \
        return platform::S_OK;                                                                     \
    }
#define QLNS_PARENT_LINK()                                                                         \
    HRESULT get_Parent(Variant* value) override                                                    \
    {                                                                                              \
        return GetParentLink(value);                                                               \
    }                                                                                              \
    HRESULT put_Parent(const Variant& value) override                                              \
    {                                                                                              \
        return PutParentLink(value);                                                               \
    }
/// A child object that the owner `Owner` links to itself.
#define QLNS_CHILD(Name, field, Owner)                                                             \
    HRESULT get_##Name(Variant* value) override                                                    \
    {                                                                                              \
        std::lock_guard lock(mutex_);                                                              \
        return GetObject(field, value);                                                            \
    }                                                                                              \
    HRESULT put_##Name(const Variant& value) override                                              \
    {                                                                                              \
        return PutChild(mutex_, field, value, static_cast<Owner*>(this));                          \
    }
class Container : public platform::Object<IQLNSContainer2, platform::ISupportErrorInfo>,
                  private ChangeTracking {
public:
    QLNS_PLAIN(ID, Text, id_)
    HRESULT get_Parent(Variant* value) override;
    HRESULT put_Parent(const Variant& value) override;
    QLNS_PLAIN(Type, Text, type_)
    QLNS_TRACKED(Name, Text, name_)
    QLNS_TRACKED(UserDefinedID, Text, userDefinedId_)
    QLNS_PLAIN(SessionInfo, Object, sessionInfo_)
    QLNS_TRACKED(Visible, Int32, visible_)
    QLNS_TRACKED(DiskQuota, Double, diskQuota_)
    QLNS_PLAIN(DiskUsed, Double, diskUsed_)
    QLNS_PLAIN(ParentGuid, Text, parentGuid_)
    QLNS_PLAIN(UserRights, Int32, userRights_)
    QLNS_TRACKED(Memo, Text, memo_)
    QLNS_TRACKED(CanPublish, Int32, canPublish_)
    QLNS_TRACKED(CanPrint, Int32, canPrint_)
    QLNS_TRACKED(SyncType, Int32, syncType_)
    QLNS_TRACKED(Address1, Text, address_[0])
    QLNS_TRACKED(Address2, Text, address_[1])
    QLNS_TRACKED(City, Text, address_[2])
    QLNS_TRACKED(State, Text, address_[3])
    QLNS_TRACKED(PostalCode, Text, address_[4])
    QLNS_TRACKED(Phone, Text, address_[5])
    QLNS_TRACKED(Fax, Text, address_[6])
    QLNS_TRACKED(Country, Text, address_[7])
    QLNS_TRACKED(WebAddress, Text, address_[8])
    QLNS_TRACKED(RefAcctNumber, Text, address_[9])
    QLNS_PLAIN(TrackChanges, Bool, tracking_)
    HRESULT SubmitChanges(Variant* lastModifiedTime) override;
    QLNS_PLAIN(CreationDate, Double, creationDate_)
    QLNS_PLAIN(ModifiedDate, Double, modifiedDate_)
    QLNS_PLAIN(LeafModifiedDate, Double, leafModifiedDate_)
    QLNS_PLAIN(ChildModifiedDate, Double, childModifiedDate_)
    HRESULT Remove() override { return platform::S_OK; }
    QLNS_TRACKED(ViewSfd, Int32, viewSfd_)

    QLNS_ERROR_INFO(IQLNSContainer, IQLNSContainer2)

private:
    std::mutex mutex_;
    std::string id_;
    Variant parent_;
    std::string type_;
    Tracked<std::string> name_;
    Tracked<std::string> userDefinedId_;
    Ptr<platform::IDispatch> sessionInfo_;
    Tracked<std::int32_t> visible_;
    Tracked<double> diskQuota_;
    double diskUsed_ = 0;
    std::string parentGuid_;
    std::int32_t userRights_ = 0;
    Tracked<std::string> memo_;
    Tracked<std::int32_t> canPublish_;
    Tracked<std::int32_t> canPrint_;
    Tracked<std::int32_t> syncType_;
    Tracked<std::string> address_[10];
    double creationDate_ = 0;
    double modifiedDate_ = 0;
    double leafModifiedDate_ = 0;
    double childModifiedDate_ = 0;
    Tracked<std::int32_t> viewSfd_;
};

class Document : public platform::Object<IQLNSDocument2, platform::ISupportErrorInfo>,
                 private ChangeTracking {
public:
    ~Document() override;

    QLNS_PLAIN(Type, Int32, type_)
    QLNS_PLAIN(Name, Text, name_)
    QLNS_TRACKED(Description, Text, description_)
    QLNS_PLAIN(Vault, Text, filing_[0])
    QLNS_PLAIN(Account, Text, filing_[1])
    QLNS_PLAIN(Client, Text, filing_[2])
    QLNS_PLAIN(Project, Text, filing_[3])
    QLNS_PLAIN(Issue, Text, filing_[4])
    QLNS_PLAIN(Discipline, Text, filing_[5])
    QLNS_TRACKED(PrintSequence, Int32, printSequence_)
    QLNS_PLAIN(CDSerialNumber, Text, cdSerialNumber_)
    QLNS_PLAIN(Seed, Text, seed_)
    QLNS_TRACKED(Sheet, Text, sheet_)
    QLNS_TRACKED(ActivePage, Int32, activePage_)
    QLNS_PLAIN(ModifiedDate, Date, modifiedDate_)
    QLNS_PLAIN(CreationDate, Date, creationDate_)
    QLNS_PLAIN(CacheID, CacheId, cacheId_)
    QLNS_PLAIN(IsValid, Int32, isValid_)
    HRESULT get_Parent(Variant* value) override;
    HRESULT put_Parent(const Variant& value) override;
    QLNS_PLAIN(SessionInfo, Object, sessionInfo_)
    QLNS_PLAIN(ID, Variant, id_)
    QLNS_TRACKED(DisciplineID, Text, disciplineId_)
    HRESULT AddRefParent() override;
    QLNS_PLAIN(TrackChanges, Bool, tracking_)
    HRESULT SubmitChanges(Variant* lastModifiedTime) override;
    HRESULT get_UserBlock(const Variant& name, Variant* value) override;
    HRESULT put_UserBlock(const Variant&, const Variant&) override
    {
        return platform::CO_E_NOT_SUPPORTED;
    }
    QLNS_PLAIN(ParentGuid, Text, parentGuid_)
    HRESULT get_UserBlockGuid(const Variant& name, Variant* value) override;
    HRESULT put_UserBlockGuid(const Variant&, const Variant&) override
    {
        return platform::CO_E_NOT_SUPPORTED;
    }
    QLNS_PLAIN(IsMini, Int32, isMini_)
    HRESULT get_Errors(Variant* errors) override
    {
        std::lock_guard lock(mutex_);
        return GetRecords(lastError_, errors);
    }
    HRESULT get_Page(const Variant& index, Variant* value) override;
    HRESULT put_Page(const Variant& index, const Variant& value) override;
    QLNS_TRACKED(Revision, Text, revision_)

    HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override;

private:
    /// A named user block's bytes, or with `guid` its identifier, from the service.
    HRESULT GetUserBlock(bool guid, const Variant& name, Variant* value);
    /// Gives back the references that AddRefParent took on an object parent.
    void ReleaseParentReferences();

    std::mutex mutex_;
    std::int32_t type_ = 7;
    std::string name_;
    Tracked<std::string> description_;
    std::string filing_[6];
    Tracked<std::int32_t> printSequence_;
    std::string cdSerialNumber_;
    std::string seed_;
    Tracked<std::string> sheet_;
    Tracked<std::int32_t> activePage_;
    double modifiedDate_ = 0;
    double creationDate_ = 0;
    std::uint32_t cacheId_ = 0;
    std::int32_t isValid_ = 0;
    Variant parent_;
    std::uint32_t parentReferences_ = 0;
    Ptr<platform::IDispatch> sessionInfo_;
    Variant id_;
    Tracked<std::string> disciplineId_;
    std::string parentGuid_;
    std::int32_t isMini_ = 0;
    LastErrorPlace lastError_;
    Variant pages_;
    Tracked<std::string> revision_;
};

/// The service's payment: a class of the library that carries nothing yet.
class Payment : public platform::Object<IQLNSPayment, platform::ISupportErrorInfo> {
public:
    HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override
    {
        return iid == IQLNSPayment::Iid ? platform::S_OK : platform::S_FALSE;
    }
};

/// A small-format document: an ordinary office file that the service stores beside the layered
/// documents.
class SfDocument : public platform::Object<IQLNSSfDocument, platform::ISupportErrorInfo>,
                   private ChangeTracking {
public:
    QLNS_PLAIN(ID, Text, id_)
    QLNS_TRACKED(Name, Text, name_)
    QLNS_TRACKED(Description, Text, description_)
    QLNS_PLAIN(PrintSequence, Int32, printSequence_)
    QLNS_PLAIN(PageCount, Int32, pageCount_)
    QLNS_PLAIN(CreationDate, Date, creationDate_)
    QLNS_PLAIN(ModifiedDate, Date, modifiedDate_)
    QLNS_PLAIN(Author, Text, author_)
    QLNS_TRACKED(Revision, Text, revision_)
    QLNS_PLAIN(Type, Int32, type_)
    QLNS_PLAIN(CacheID, CacheId, cacheId_)
    HRESULT get_Parent(Variant* value) override;
    HRESULT put_Parent(const Variant& value) override;
    QLNS_PLAIN(Width, Int32, width_)
    QLNS_PLAIN(Height, Int32, height_)
    QLNS_PLAIN(MediaHorzDPI, Int32, mediaHorzDpi_)
    QLNS_PLAIN(MediaVertDPI, Int32, mediaVertDpi_)
    QLNS_PLAIN(SessionInfo, Object, sessionInfo_)
    QLNS_PLAIN(ParentGuid, Text, parentGuid_)
    HRESULT get_Errors(Variant* errors) override
    {
        std::lock_guard lock(mutex_);
        return GetRecords(lastError_, errors);
    }
    QLNS_PLAIN(TrackChanges, Bool, tracking_)
    HRESULT SubmitChanges(Variant* lastModifiedTime) override;
    QLNS_PLAIN(UnitType, Int32, unitType_)
    QLNS_PLAIN(FileName, Text, fileName_)

    QLNS_ERROR_INFO(IQLNSSfDocument)

private:
    std::mutex mutex_;
    std::string id_;
    Tracked<std::string> name_, description_, revision_;
    std::int32_t printSequence_ = 0, pageCount_ = 0, type_ = 7;
    double creationDate_ = 0, modifiedDate_ = 0;
    std::string author_;
    std::uint32_t cacheId_ = 0;
    Variant parent_;
    std::int32_t width_ = 0, height_ = 0, mediaHorzDpi_ = 0, mediaVertDpi_ = 0, unitType_ = 0;
    Ptr<platform::IDispatch> sessionInfo_;
    std::string parentGuid_, fileName_;
    LastErrorPlace lastError_;
};

class Page : public TreeChild<IQLNSPage, platform::ISupportErrorInfo> {
public:
    ~Page() override;

    QLNS_PLAIN(Type, Int32, type_)
    QLNS_PLAIN(Name, Text, name_)
    QLNS_PLAIN(Description, Text, description_)
    QLNS_PLAIN(PloviScan, Bool, ploviScan_)
    QLNS_PLAIN(StampFlag, Bool, stampFlag_)
    QLNS_PLAIN(DigitallyCreated, Bool, digitallyCreated_)
    QLNS_PLAIN(RedlineFlag, Bool, redlineFlag_)
    QLNS_PLAIN(Author, Text, author_)
    QLNS_PLAIN(Page, Int32, page_)
    QLNS_PLAIN(CreationDate, Date, creationDate_)
    QLNS_PLAIN(ModifiedDate, Date, modifiedDate_)
    QLNS_PARENT_LINK()
    QLNS_CHILD(Preview, preview_, IQLNSPage)
    QLNS_CHILD(Thumbnail, thumbnail_, IQLNSPage)
    HRESULT get_Stamp(const Variant& index, Variant* value) override;
    HRESULT put_Stamp(const Variant& index, const Variant& value) override;
    QLNS_PLAIN(SessionInfo, Object, sessionInfo_)
    QLNS_CHILD(Drawing, drawing_, IQLNSPage)
    QLNS_PLAIN(Guid, Text, guid_)
    QLNS_PLAIN(PensetName, Text, pensetName_)
    QLNS_PLAIN(PensetGuid, Text, pensetGuid_)
    HRESULT get_Penset(Variant* value) override;
    HRESULT put_Penset(const Variant&) override { return platform::CO_E_NOT_SUPPORTED; }
    QLNS_PLAIN(InfoGuid, Text, infoGuid_)

    QLNS_ERROR_INFO(IQLNSPage)

private:
    std::mutex mutex_;
    std::int32_t type_ = 8;
    std::string name_;
    std::string description_;
    bool ploviScan_ = false;
    bool stampFlag_ = false;
    bool digitallyCreated_ = false;
    bool redlineFlag_ = false;
    std::string author_;
    std::int32_t page_ = 0;
    double creationDate_ = 0;
    double modifiedDate_ = 0;
    Ptr<platform::IDispatch> preview_;
    Ptr<platform::IDispatch> thumbnail_;
    Variant stamps_;
    Ptr<platform::IDispatch> sessionInfo_;
    Ptr<platform::IDispatch> drawing_;
    std::string guid_;
    std::string pensetName_;
    std::string pensetGuid_;
    std::string infoGuid_;
};

class Drawing : public TreeChild<IQLNSDrawing2, platform::ISupportErrorInfo> {
public:
    QLNS_PLAIN(Width, Int32, width_)
    QLNS_PLAIN(Height, Int32, height_)
    QLNS_PLAIN(MediaWidth, Int32, mediaWidth_)
    QLNS_PLAIN(MediaHeight, Int32, mediaHeight_)
    QLNS_PLAIN(HorzDPI, Int32, horzDpi_)
    QLNS_PLAIN(VertDPI, Int32, vertDpi_)
    QLNS_PARENT_LINK()
    QLNS_PLAIN(SessionInfo, Object, sessionInfo_)
    QLNS_PLAIN(Guid, Text, guid_)
    QLNS_PLAIN(Alignment, Int32, alignment_)
    QLNS_PLAIN(ModifiedDate, Date, modifiedDate_)
    QLNS_PLAIN(CreationDate, Date, creationDate_)
    QLNS_PLAIN(Rotation, Double, rotation_)
    QLNS_PLAIN(X, Int32, x_)
    QLNS_PLAIN(Y, Int32, y_)
    QLNS_PLAIN(ExcludeBorder, Int32, excludeBorder_)
    QLNS_PLAIN(ExcludeBorderSize, Int32, excludeBorderSize_)
    // The paper and the media resolutions are one pair of values under two names.
    QLNS_PLAIN(PaperHorzDPI, Int32, paperHorzDpi_)
    QLNS_PLAIN(PaperVertDPI, Int32, paperVertDpi_)
    QLNS_PLAIN(UnitType, Int32, unitType_)
    QLNS_PLAIN(MediaUnitType, Int32, mediaUnitType_)
    QLNS_PLAIN(MediaHorzDPI, Int32, paperHorzDpi_)
    QLNS_PLAIN(MediaVertDPI, Int32, paperVertDpi_)

    QLNS_ERROR_INFO(IQLNSDrawing)

private:
    std::mutex mutex_;
    std::int32_t width_ = 0, height_ = 0, mediaWidth_ = 0, mediaHeight_ = 0;
    std::int32_t horzDpi_ = 0, vertDpi_ = 0;
    Ptr<platform::IDispatch> sessionInfo_;
    std::string guid_;
    std::int32_t alignment_ = 0;
    double modifiedDate_ = 0, creationDate_ = 0, rotation_ = 0;
    std::int32_t x_ = 0, y_ = 0, excludeBorder_ = 0, excludeBorderSize_ = 0;
    std::int32_t paperHorzDpi_ = 0, paperVertDpi_ = 0, unitType_ = 0, mediaUnitType_ = 0;
};

/// The page's preview and its thumbnail: the same three values and an image fetched from the
/// service at every get, which keeps nothing afterwards. Like the stamp preview, they give a
/// failed conversion back as its bare HRESULT, without error records.
template <class Interface>
class PageImage : public TreeChild<Interface, platform::ISupportErrorInfo> {
    static constexpr bool IsThumbnail = std::is_same_v<Interface, IQLNSThumbnail>;

public:
    QLNS_PLAIN(Width, Int32, width_)
    QLNS_PLAIN(Height, Int32, height_)
    QLNS_PLAIN(SessionInfo, Object, sessionInfo_)
    HRESULT get_Image(const Variant& type, Variant* value) override
    {
        return GetImage(
            type, nullptr, ComFailures::Bare,
            [&] {
                Ptr<platform::IDispatch> info;
                {
                    std::lock_guard lock(mutex_);
                    info = sessionInfo_;
                }
                return FetchImage(info, IsThumbnail ? "GetThumbnail" : "GetPreview",
                                  PlaceOfPage(ParentObject()));
            },
            value);
    }
    HRESULT put_Image(const Variant&, const Variant&) override
    {
        return IsThumbnail ? platform::CO_E_NOT_SUPPORTED : platform::S_OK;
    }
    QLNS_PARENT_LINK()
    QLNS_PLAIN(Guid, Text, guid_)

    QLNS_ERROR_INFO(Interface)

private:
    using TreeChild<Interface, platform::ISupportErrorInfo>::GetParentLink;
    using TreeChild<Interface, platform::ISupportErrorInfo>::ParentObject;
    using TreeChild<Interface, platform::ISupportErrorInfo>::PutParentLink;

    std::mutex mutex_;
    std::int32_t width_ = 0, height_ = 0;
    Ptr<platform::IDispatch> sessionInfo_;
    std::string guid_;
};
using Preview = PageImage<IQLNSPreview>;
using Thumbnail = PageImage<IQLNSThumbnail>;

class Stamp : public TreeChild<IQLNSStamp, platform::ISupportErrorInfo> {
public:
    ~Stamp() override;

    QLNS_PLAIN(SessionInfo, Object, sessionInfo_)
    QLNS_PLAIN(Name, Text, name_)
    QLNS_PLAIN(Author, Text, author_)
    QLNS_PLAIN(DateCreated, Double, dateCreated_)
    QLNS_PLAIN(DateModified, Double, dateModified_)
    QLNS_PLAIN(DateModifiedHeader, Double, dateModifiedHeader_)
    QLNS_PLAIN(Description, Text, description_)
    QLNS_PLAIN(Active, Bool, active_)
    QLNS_PLAIN(HorzDPI, Int32, horzDpi_)
    QLNS_PLAIN(VertDPI, Int32, vertDpi_)
    QLNS_PLAIN(X, Int32, x_)
    QLNS_PLAIN(Y, Int32, y_)
    QLNS_PLAIN(Width, Int32, width_)
    QLNS_PLAIN(Height, Int32, height_)
    HRESULT get_Image(const Variant& type, Variant* value) override;
    /// A stamp keeps no changes: its image is the service's.
    HRESULT put_Image(const Variant&, const Variant&) override { return platform::S_OK; }
    QLNS_PARENT_LINK()
    QLNS_PLAIN(Index, Int32, index_)
    QLNS_CHILD(Preview, preview_, IQLNSStamp)
    HRESULT SubmitChanges() override { return platform::S_OK; }

    QLNS_ERROR_INFO(IQLNSStamp)

private:
    std::mutex mutex_;
    Ptr<platform::IDispatch> sessionInfo_;
    std::string name_, author_, description_;
    double dateCreated_ = 0, dateModified_ = 0, dateModifiedHeader_ = 0;
    bool active_ = false;
    std::int32_t horzDpi_ = 0, vertDpi_ = 0, x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    std::int32_t index_ = 0;
    Ptr<platform::IDispatch> preview_;
    ImageCache images_;
};

class StampPreview : public TreeChild<IQLNSStampPreview, platform::ISupportErrorInfo> {
public:
    QLNS_PLAIN(X, Int32, x_)
    QLNS_PLAIN(Y, Int32, y_)
    QLNS_PLAIN(Width, Int32, width_)
    QLNS_PLAIN(Height, Int32, height_)
    HRESULT get_Image(const Variant& type, Variant* value) override;
    HRESULT put_Image(const Variant&, const Variant&) override { return platform::S_OK; }
    QLNS_PARENT_LINK()
    QLNS_PLAIN(SessionInfo, Object, sessionInfo_)
    HRESULT SubmitChanges() override { return platform::S_OK; }
    QLNS_PLAIN(Index, Int32, index_)

    QLNS_ERROR_INFO(IQLNSStampPreview)

private:
    std::mutex mutex_;
    std::int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0, index_ = 0;
    Ptr<platform::IDispatch> sessionInfo_;
    ImageCache images_;
};

#undef QLNS_TRACKED
#undef QLNS_PARENT_LINK
#undef QLNS_CHILD

} // namespace qlnsclient
