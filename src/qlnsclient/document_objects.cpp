#include "qlnsclient/document_objects.h"

#include "qlnsclient/session.h"
#include "qlnsclient/value_stream.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>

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

/// One entry of a change list: the code, the value before the first change, the value now.
template <class T>
void WriteChange(QlnsValueStream& stream, std::int32_t code, const Tracked<T>& field)
{
    if (!field.changed)
        return;
    stream.WriteInt32(code);
    WriteValue(stream, field.previous);
    WriteValue(stream, field.value);
}

/// Sends an update call once (a repeat could apply a change twice) and gives the new time.
double SendUpdate(const Ptr<platform::IDispatch>& sessionInfo, std::string_view op,
                  const std::string& id, double modified,
                  const std::function<void(QlnsValueStream&)>& changes)
{
    const auto state = StateOfObject(sessionInfo);
    QlnsValueStream stream(state);
    Session::WriteHead(stream, *state, op);
    stream.WriteString(id);
    WriteValue(stream, modified);
    changes(stream);
    stream.WriteInt32(-1);
    stream.Exchange();
    const double time = stream.ReadDouble();
    stream.ReadClosingInt32();
    return time;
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
    std::int32_t at = 0;
    if (const HRESULT result = index.ConvertTo(at); Failed(result))
        return result;
    if (at < 0 || static_cast<std::size_t>(at) >= elements->size())
        return DISP_E_BADINDEX;
    const auto* object =
        (*elements)[static_cast<std::size_t>(at)].GetIf<Ptr<platform::IDispatch>>();
    *out = object ? Variant(*object) : (*elements)[static_cast<std::size_t>(at)];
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

/// The parent as a caller sees it: the object or nothing held, or the container that an
/// identifier names, read from the service.
HRESULT ParentOf(const Variant& parent, const Ptr<platform::IDispatch>& info, Variant* out,
                 bool emptyStays, LastErrorPlace* records = nullptr)
{
    if (!out)
        return E_POINTER;
    if (parent.GetIf<Ptr<platform::IDispatch>>() || (emptyStays && parent.IsEmpty())) {
        *out = parent;
        return S_OK;
    }
    auto session = platform::MakeObject<Session>();
    if (const HRESULT result = session->put_SessionInfo(Variant(info)); Failed(result))
        return result;
    const HRESULT result = session->GetContainer(parent, out);
    if (Failed(result) && records) {
        Variant kept;
        session->get_Errors(&kept);
        if (const auto* object = kept.GetIf<Ptr<platform::IDispatch>>())
            *records = object->As<basekit::IDispErrorExRecords>();
    }
    return result;
}

HRESULT GetCacheId(std::uint32_t id, Variant* value)
{
    return GetText(fmt::format("{:08x}", id), value);
}

HRESULT ParseCacheId(const Variant& value, std::uint32_t& id)
{
    std::string text;
    if (const HRESULT result = value.ConvertTo(text); Failed(result))
        return result;
    std::uint32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
    if (error != std::errc() || end == text.data())
        return DISP_E_TYPEMISMATCH;
    id = parsed;
    return S_OK;
}

} // namespace

// Container.

HRESULT Container::get_Parent(Variant* value)
{
    Variant parent;
    Ptr<platform::IDispatch> info;
    {
        std::lock_guard lock(mutex_);
        parent = parent_;
        info = sessionInfo_;
    }
    return ParentOf(parent, info, value, false);
}

HRESULT Container::put_Parent(const Variant& value)
{
    std::lock_guard lock(mutex_);
    if (parent_.GetIf<Ptr<platform::IDispatch>>())
        return S_OK;
    parent_ = value;
    return S_OK;
}

HRESULT Container::get_TrackChanges(Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetTracking(value);
}
HRESULT Container::put_TrackChanges(const Variant& value)
{
    std::lock_guard lock(mutex_);
    return PutTracking(value);
}

HRESULT Container::SubmitChanges(Variant* lastModifiedTime)
{
    return RunMember(nullptr, [&] {
        std::lock_guard lock(mutex_);
        if (!dirty_)
            return S_OK;
        const double time = SendUpdate(sessionInfo_, "UpdateContainer", id_, modifiedDate_,
                                       [&](QlnsValueStream& s) {
                                           WriteChange(s, 16, name_);
                                           WriteChange(s, 15, userDefinedId_);
                                           WriteChange(s, 17, visible_);
                                           WriteChange(s, 18, diskQuota_);
                                           WriteChange(s, 21, canPublish_);
                                           WriteChange(s, 22, canPrint_);
                                           WriteChange(s, 23, syncType_);
                                           WriteChange(s, 35, viewSfd_);
                                           WriteChange(s, 24, memo_);
                                           for (int i = 0; i < 10; ++i)
                                               WriteChange(s, 25 + i, address_[i]);
                                       });
        // Only a confirmed submission clears the changes; a failed one sends them again.
        name_.changed = userDefinedId_.changed = memo_.changed = false;
        visible_.changed = canPublish_.changed = canPrint_.changed = false;
        syncType_.changed = viewSfd_.changed = diskQuota_.changed = false;
        for (auto& field : address_)
            field.changed = false;
        dirty_ = false;
        modifiedDate_ = time;
        if (lastModifiedTime)
            *lastModifiedTime = Variant(Variant::Date{time});
        return S_OK;
    });
}

HRESULT Container::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSContainer::Iid || iid == IQLNSContainer2::Iid ? S_OK : S_FALSE;
}

// Document.

Document::~Document()
{
    UnlinkAll(pages_);
}

HRESULT Document::get_CacheID(Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetCacheId(cacheId_, value);
}

HRESULT Document::put_CacheID(const Variant& value)
{
    std::lock_guard lock(mutex_);
    return ParseCacheId(value, cacheId_);
}

HRESULT Document::get_Parent(Variant* value)
{
    Variant parent;
    Ptr<platform::IDispatch> info;
    {
        std::lock_guard lock(mutex_);
        parent = parent_;
        info = sessionInfo_;
    }
    return ParentOf(parent, info, value, true);
}

HRESULT Document::put_Parent(const Variant& value)
{
    std::lock_guard lock(mutex_);
    if (const auto* object = parent_.GetIf<Ptr<platform::IDispatch>>()) {
        for (; parentReferences_ > 0; --parentReferences_)
            (*object)->Release();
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

HRESULT Document::get_ID(Variant* value)
{
    if (!value)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    *value = id_;
    return S_OK;
}

HRESULT Document::put_ID(const Variant& value)
{
    std::lock_guard lock(mutex_);
    id_ = value;
    return S_OK;
}

HRESULT Document::get_TrackChanges(Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetTracking(value);
}
HRESULT Document::put_TrackChanges(const Variant& value)
{
    std::lock_guard lock(mutex_);
    return PutTracking(value);
}

HRESULT Document::SubmitChanges(Variant* lastModifiedTime)
{
    LastErrorPlace records;
    const HRESULT result = RunMember(&records, [&] {
        std::lock_guard lock(mutex_);
        if (!dirty_)
            return S_OK;
        std::string id;
        Check(id_.ConvertTo(id));
        const double time =
            SendUpdate(sessionInfo_, "UpdateRzm", id, modifiedDate_, [&](QlnsValueStream& s) {
                WriteChange(s, 1, activePage_);
                WriteChange(s, 2, description_);
                WriteChange(s, 4, sheet_);
                WriteChange(s, 3, printSequence_);
                WriteChange(s, 5, disciplineId_);
                WriteChange(s, 37, revision_);
            });
        // Only a confirmed submission clears the changes; a failed one sends them again.
        activePage_.changed = printSequence_.changed = false;
        description_.changed = sheet_.changed = disciplineId_.changed = revision_.changed = false;
        dirty_ = false;
        modifiedDate_ = time;
        if (lastModifiedTime)
            *lastModifiedTime = Variant(Variant::Date{time});
        return S_OK;
    });
    if (records) {
        std::lock_guard lock(mutex_);
        lastError_ = std::move(records);
    }
    return result;
}

HRESULT Document::ExtInfo(std::int32_t kind, const Variant& name, Variant* value)
{
    if (!value)
        return E_POINTER;
    LastErrorPlace records;
    const HRESULT result = RunMember(&records, [&] {
        const std::string block = TextOf(name);
        Ptr<platform::IDispatch> info;
        std::string id;
        {
            std::lock_guard lock(mutex_);
            info = sessionInfo_;
            Check(id_.ConvertTo(id));
        }
        const auto state = StateOfObject(info);
        QlnsValueStream stream(state);
        stream.Call([&](QlnsValueStream& s) {
            Session::WriteHead(s, *state, "RzmGetExtInfo");
            s.WriteString(id);
            s.WriteInt32(kind);
            s.WriteString(block);
            s.WriteInt32(-1);
        });
        if (kind == 1) {
            platform::Bytes bytes = stream.ReadBlob();
            stream.ReadClosingInt32();
            *value = Variant(std::move(bytes));
        } else {
            std::string text = stream.ReadString();
            stream.ReadClosingInt32();
            *value = Variant(std::move(text));
        }
        return S_OK;
    });
    if (records) {
        std::lock_guard lock(mutex_);
        lastError_ = std::move(records);
    }
    return result;
}

HRESULT Document::get_UserBlock(const Variant& name, Variant* value)
{
    return ExtInfo(1, name, value);
}
HRESULT Document::get_UserBlockGuid(const Variant& name, Variant* value)
{
    return ExtInfo(2, name, value);
}

HRESULT Document::get_Errors(Variant* errors)
{
    if (!errors)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    *errors = Variant(Ptr<platform::IDispatch>(lastError_));
    return S_OK;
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
    if (iid != IQLNSDocument::Iid && iid != IQLNSDocument2::Iid)
        return S_FALSE;
    std::lock_guard lock(mutex_);
    platform::SetErrorInfo(lastError_.As<platform::IErrorInfo>());
    return S_OK;
}

// Small-format document.

HRESULT SfDocument::get_CacheID(Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetCacheId(cacheId_, value);
}

HRESULT SfDocument::put_CacheID(const Variant& value)
{
    std::lock_guard lock(mutex_);
    return ParseCacheId(value, cacheId_);
}

HRESULT SfDocument::get_Parent(Variant* value)
{
    Variant parent;
    Ptr<platform::IDispatch> info;
    {
        std::lock_guard lock(mutex_);
        parent = parent_;
        info = sessionInfo_;
    }
    LastErrorPlace records;
    const HRESULT result = ParentOf(parent, info, value, true, &records);
    if (records)
        Keep(std::move(records));
    return result;
}

HRESULT SfDocument::put_Parent(const Variant& value)
{
    std::lock_guard lock(mutex_);
    if (!parent_.GetIf<Ptr<platform::IDispatch>>())
        parent_ = value;
    return S_OK;
}

void SfDocument::Keep(LastErrorPlace records)
{
    std::lock_guard lock(mutex_);
    lastError_ = std::move(records);
}

HRESULT SfDocument::get_Errors(Variant* errors)
{
    if (!errors)
        return E_POINTER;
    std::lock_guard lock(mutex_);
    *errors = Variant(Ptr<platform::IDispatch>(lastError_));
    return S_OK;
}

HRESULT SfDocument::get_TrackChanges(Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetTracking(value);
}
HRESULT SfDocument::put_TrackChanges(const Variant& value)
{
    std::lock_guard lock(mutex_);
    return PutTracking(value);
}

HRESULT SfDocument::SubmitChanges(Variant* lastModifiedTime)
{
    LastErrorPlace records;
    const HRESULT result = RunMember(&records, [&] {
        std::lock_guard lock(mutex_);
        if (!dirty_)
            return S_OK;
        const double time =
            SendUpdate(sessionInfo_, "UpdateSfd", id_, modifiedDate_, [&](QlnsValueStream& s) {
                WriteChange(s, 19, name_);
                WriteChange(s, 20, description_);
                WriteChange(s, 36, revision_);
            });
        // Only a confirmed submission clears the changes; a failed one sends them again.
        name_.changed = description_.changed = revision_.changed = false;
        dirty_ = false;
        modifiedDate_ = time;
        if (lastModifiedTime)
            *lastModifiedTime = Variant(Variant::Date{time});
        return S_OK;
    });
    if (records)
        Keep(std::move(records));
    return result;
}

HRESULT SfDocument::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSSfDocument::Iid ? S_OK : S_FALSE;
}

// Page.

Page::~Page()
{
    for (const auto* child : {&preview_, &thumbnail_, &drawing_})
        LinkChild(*child, nullptr);
    UnlinkAll(stamps_);
}

HRESULT Page::PutChild(Ptr<platform::IDispatch>& field, const Variant& value)
{
    Ptr<platform::IDispatch> child;
    if (const HRESULT result = PutObject(child, value); Failed(result))
        return result;
    std::lock_guard lock(mutex_);
    if (child == field)
        return S_OK;
    LinkChild(field, nullptr);
    // The owner's reference is taken before the link, so that it does not count on this page.
    field = child;
    child.Reset();
    LinkChild(field, static_cast<IQLNSPage*>(this));
    return S_OK;
}

HRESULT Page::get_Preview(Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetObject(preview_, value);
}
HRESULT Page::put_Preview(const Variant& value)
{
    return PutChild(preview_, value);
}
HRESULT Page::get_Thumbnail(Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetObject(thumbnail_, value);
}
HRESULT Page::put_Thumbnail(const Variant& value)
{
    return PutChild(thumbnail_, value);
}
HRESULT Page::get_Drawing(Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetObject(drawing_, value);
}
HRESULT Page::put_Drawing(const Variant& value)
{
    return PutChild(drawing_, value);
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
    std::int32_t at = 0;
    if (const HRESULT result = index.ConvertTo(at); Failed(result))
        return result;
    if (at < 0 || static_cast<std::size_t>(at) >= stamps->size())
        return DISP_E_BADINDEX;
    Variant::Array replaced = *stamps;
    replaced[static_cast<std::size_t>(at)] = value;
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
        Variant parent;
        Check(GetParentLink(&parent));
        const auto* document = parent.GetIf<Ptr<platform::IDispatch>>();
        const auto owner = document ? document->As<IQLNSDocument>() : nullptr;
        if (!owner)
            ThrowComFailure(E_UNEXPECTED);
        Variant id;
        Check(owner->get_ID(&id));
        const std::string documentId = TextOf(id);
        const auto state = StateOfObject(info);
        QlnsValueStream stream(state);
        stream.Call([&](QlnsValueStream& s) {
            Session::WriteHead(s, *state, "RzmGetExtInfo");
            s.WriteString(documentId);
            s.WriteInt32(3);
            s.WriteInt32(number);
            s.WriteInt32(-1);
        });
        platform::Bytes bytes = stream.ReadBlob();
        static_cast<void>(stream.ReadInt32());
        stream.ReadClosingInt32();
        *value = Variant(std::move(bytes));
        return S_OK;
    });
}

HRESULT Page::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSPage::Iid ? S_OK : S_FALSE;
}

HRESULT Drawing::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSDrawing::Iid ? S_OK : S_FALSE;
}

// Stamp and stamp preview.

Stamp::~Stamp()
{
    LinkChild(preview_, nullptr);
}

HRESULT Stamp::get_Preview(Variant* value)
{
    std::lock_guard lock(mutex_);
    return GetObject(preview_, value);
}

HRESULT Stamp::put_Preview(const Variant& value)
{
    Ptr<platform::IDispatch> child;
    if (const HRESULT result = PutObject(child, value); Failed(result))
        return result;
    std::lock_guard lock(mutex_);
    if (child == preview_)
        return S_OK;
    LinkChild(preview_, nullptr);
    preview_ = child;
    child.Reset();
    LinkChild(preview_, static_cast<IQLNSStamp*>(this));
    return S_OK;
}

HRESULT Stamp::get_Image(const Variant& type, Variant* value)
{
    return GetImage(
        type, &images_,
        [&] {
            Variant page;
            Check(GetParentLink(&page));
            const auto* object = page.GetIf<Ptr<platform::IDispatch>>();
            return FetchImage(sessionInfo_, "GetStamp", PlaceOfPage(object ? *object : nullptr),
                              &index_);
        },
        value);
}

HRESULT Stamp::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSStamp::Iid ? S_OK : S_FALSE;
}

HRESULT StampPreview::get_Image(const Variant& type, Variant* value)
{
    return GetImage(
        type, &images_,
        [&] {
            Variant stamp;
            Check(GetParentLink(&stamp));
            const auto* object = stamp.GetIf<Ptr<platform::IDispatch>>();
            const auto owner = object ? object->As<IQLNSStamp>() : nullptr;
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

HRESULT StampPreview::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSStampPreview::Iid ? S_OK : S_FALSE;
}

} // namespace qlnsclient
