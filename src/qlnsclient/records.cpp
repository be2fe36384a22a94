#include "qlnsclient/records.h"

#include "basekit/basekit.h"
#include "platform/text.h"
#include "qlnsclient/document_objects.h"
#include "qlnsclient/messages.h"

#include <algorithm>
#include <bit>

namespace qlnsclient {

namespace {

using platform::IDispatch;

/// Stores a reply field through the object's own put member, so that its conversion applies.
template <class Object, class Member>
void Put(Object& object, Member member, Variant value)
{
    Check((object.*member)(value));
}

Variant Text(QlnsReplyReader& s)
{
    return Variant(s.ReadString());
}
Variant Int(QlnsReplyReader& s)
{
    return Variant(s.ReadInt32());
}
Variant Date(QlnsReplyReader& s)
{
    return Variant(Variant::Date{s.ReadDouble()});
}
Variant Double(QlnsReplyReader& s)
{
    return Variant(s.ReadDouble());
}

/// A count from the reply: a negative one is refused.
std::int32_t Count(QlnsReplyReader& s)
{
    const std::int32_t count = s.ReadInt32();
    if (count < 0)
        ThrowMessage(msg::InvalidData);
    return count;
}

Variant Object(const Ptr<IDispatch>& object)
{
    return Variant(object);
}

template <class T>
Ptr<IDispatch> AsDispatch(const Ptr<T>& object)
{
    return object.template As<IDispatch>();
}

/// Reads one field with `read` for each member, in order, and stores it through that member.
template <class I>
void PutEach(I& object, QlnsReplyReader& s, Variant (*read)(QlnsReplyReader&),
             std::initializer_list<HRESULT (std::type_identity_t<I>::*)(const Variant&)> members)
{
    for (const auto member : members)
        Put(object, member, read(s));
}

/// The session info and the parent identifier that every container and document record gets.
template <class I>
void PutPlace(I& object, const Ptr<IDispatch>& info, const std::string& parent)
{
    Put(object, &I::put_SessionInfo, Object(info));
    Put(object, &I::put_Parent, Variant(parent));
    Put(object, &I::put_ParentGuid, Variant(parent));
}

/// A counted run of child records. They are counted as they arrive: the announced count
/// reserves nothing.
Variant ReadCounted(QlnsReplyReader& s, const Ptr<IDispatch>& info,
                    Ptr<IDispatch> (*read)(QlnsReplyReader&, const Ptr<IDispatch>&))
{
    const std::int32_t count = Count(s);
    Variant::Array list;
    for (std::int32_t n = 0; n < count; ++n)
        list.emplace_back(read(s, info));
    return Variant(std::move(list));
}

Variant CacheIdValue(std::string_view id, std::string_view name, double modified)
{
    Variant text;
    Check(GetCacheId(CacheIdOf(id, name, modified), &text));
    return text;
}

/// A page's thumbnail or preview, when the record says that one follows.
template <class Image>
void ReadPageImage(QlnsReplyReader& s, const Ptr<IDispatch>& info, IQLNSPage& page,
                   HRESULT (IQLNSPage::*put)(const Variant&))
{
    if (s.ReadInt32() == 0)
        return;
    auto image = platform::MakeObject<Image>();
    IQLNSPageImage& i = *image;
    Put(i, &IQLNSPageImage::put_SessionInfo, Object(info));
    PutEach(i, s, Int, {&IQLNSPageImage::put_Width, &IQLNSPageImage::put_Height});
    Put(i, &IQLNSPageImage::put_Guid, Text(s));
    Put(page, put, Object(AsDispatch(image)));
}

Ptr<IDispatch> ReadDrawing(QlnsReplyReader& s, const Ptr<IDispatch>& info)
{
    auto drawing = platform::MakeObject<Drawing>();
    IQLNSDrawing2& d = *drawing;
    Put(d, &IQLNSDrawing2::put_SessionInfo, Object(info));
    PutEach(d, s, Int,
            {&IQLNSDrawing2::put_Width, &IQLNSDrawing2::put_Height, &IQLNSDrawing2::put_MediaWidth,
             &IQLNSDrawing2::put_MediaHeight, &IQLNSDrawing2::put_HorzDPI,
             &IQLNSDrawing2::put_VertDPI});
    Put(d, &IQLNSDrawing2::put_Rotation, Double(s));
    Put(d, &IQLNSDrawing2::put_Alignment, Int(s));
    Put(d, &IQLNSDrawing2::put_CreationDate, Date(s));
    Put(d, &IQLNSDrawing2::put_ModifiedDate, Date(s));
    Put(d, &IQLNSDrawing2::put_Guid, Text(s));
    // The paper resolution is the media resolution too.
    PutEach(d, s, Int,
            {&IQLNSDrawing2::put_X, &IQLNSDrawing2::put_Y, &IQLNSDrawing2::put_ExcludeBorder,
             &IQLNSDrawing2::put_ExcludeBorderSize, &IQLNSDrawing2::put_PaperHorzDPI,
             &IQLNSDrawing2::put_PaperVertDPI, &IQLNSDrawing2::put_UnitType,
             &IQLNSDrawing2::put_MediaUnitType});
    return AsDispatch(drawing);
}

Ptr<IDispatch> ReadStamp(QlnsReplyReader& s, const Ptr<IDispatch>& info)
{
    auto stamp = platform::MakeObject<Stamp>();
    IQLNSStamp& t = *stamp;
    Put(t, &IQLNSStamp::put_SessionInfo, Object(info));
    const std::int32_t index = s.ReadInt32();
    Put(t, &IQLNSStamp::put_Index, Variant(index));
    PutEach(t, s, Text,
            {&IQLNSStamp::put_Name, &IQLNSStamp::put_Description, &IQLNSStamp::put_Author});
    PutEach(t, s, Double,
            {&IQLNSStamp::put_DateCreated, &IQLNSStamp::put_DateModified,
             &IQLNSStamp::put_DateModifiedHeader});
    PutEach(t, s, Int,
            {&IQLNSStamp::put_Active, &IQLNSStamp::put_HorzDPI, &IQLNSStamp::put_VertDPI,
             &IQLNSStamp::put_X, &IQLNSStamp::put_Y, &IQLNSStamp::put_Width,
             &IQLNSStamp::put_Height});
    auto preview = platform::MakeObject<StampPreview>();
    IQLNSStampPreview& p = *preview;
    Put(p, &IQLNSStampPreview::put_SessionInfo, Object(info));
    Put(p, &IQLNSStampPreview::put_Index, Variant(index));
    PutEach(p, s, Int,
            {&IQLNSStampPreview::put_X, &IQLNSStampPreview::put_Y, &IQLNSStampPreview::put_Width,
             &IQLNSStampPreview::put_Height});
    Put(t, &IQLNSStamp::put_Preview, Object(AsDispatch(preview)));
    return AsDispatch(stamp);
}

Ptr<IDispatch> ReadPage(QlnsReplyReader& s, const Ptr<IDispatch>& info)
{
    auto page = platform::MakeObject<Page>();
    IQLNSPage& p = *page;
    Put(p, &IQLNSPage::put_SessionInfo, Object(info));
    Put(p, &IQLNSPage::put_Name, Int(s));
    Put(p, &IQLNSPage::put_Description, Text(s));
    Put(p, &IQLNSPage::put_Page, Int(s));
    Put(p, &IQLNSPage::put_Author, Text(s));
    PutEach(p, s, Int,
            {&IQLNSPage::put_RedlineFlag, &IQLNSPage::put_DigitallyCreated,
             &IQLNSPage::put_StampFlag, &IQLNSPage::put_PloviScan});
    PutEach(p, s, Text,
            {&IQLNSPage::put_InfoGuid, &IQLNSPage::put_Guid, &IQLNSPage::put_PensetName,
             &IQLNSPage::put_PensetGuid});
    ReadPageImage<Thumbnail>(s, info, p, &IQLNSPage::put_Thumbnail);
    ReadPageImage<Preview>(s, info, p, &IQLNSPage::put_Preview);
    if (s.ReadInt32() != 0)
        Put(p, &IQLNSPage::put_Drawing, Object(ReadDrawing(s, info)));
    Check(p.put_Stamp(Variant::Missing(), ReadCounted(s, info, ReadStamp)));
    return AsDispatch(page);
}

} // namespace

std::uint32_t CacheIdOf(std::string_view id, std::string_view name, double modified)
{
    std::uint32_t crc = 0xFFFFFFFF;
    const std::string key = platform::ToWindows1252(id) + platform::ToWindows1252(name);
    CRC32_Update(key.data(), static_cast<std::int32_t>(key.size()), &crc);
    const auto bytes = std::bit_cast<std::array<std::uint8_t, 8>>(modified);
    CRC32_Update(bytes.data(), static_cast<std::int32_t>(bytes.size()), &crc);
    return ~crc;
}

Ptr<IQLNSContainer2> ReadContainerRecord(QlnsReplyReader& s, const Ptr<IDispatch>& info,
                                         const std::string& parent)
{
    auto container = platform::MakeObject<Container>();
    IQLNSContainer2& c = *container;
    PutPlace(c, info, parent);
    Put(c, &IQLNSContainer2::put_ID, Text(s));
    Put(c, &IQLNSContainer2::put_Type, Text(s));
    Put(c, &IQLNSContainer2::put_UserRights, Int(s));
    using C = IQLNSContainer2;
    PutEach(c, s, Text, {&C::put_Name, &C::put_UserDefinedID, &C::put_Memo});
    PutEach(c, s, Int, {&C::put_CanPublish, &C::put_CanPrint, &C::put_SyncType, &C::put_ViewSfd});
    PutEach(c, s, Text,
            {&C::put_Address1, &C::put_Address2, &C::put_City, &C::put_State, &C::put_PostalCode,
             &C::put_Phone, &C::put_Fax, &C::put_Country, &C::put_WebAddress,
             &C::put_RefAcctNumber});
    PutEach(c, s, Double,
            {&C::put_CreationDate, &C::put_ModifiedDate, &C::put_LeafModifiedDate,
             &C::put_ChildModifiedDate});
    Put(c, &IQLNSContainer2::put_TrackChanges, Variant(true));
    return Ptr<IQLNSContainer2>(container);
}

Ptr<IQLNSDocument2> ReadDocumentRecord(QlnsReplyReader& s, const Ptr<IDispatch>& info,
                                       const std::string& parent)
{
    auto document = platform::MakeObject<Document>();
    IQLNSDocument2& d = *document;
    PutPlace(d, info, parent);
    const std::string id = s.ReadString();
    Put(d, &IQLNSDocument2::put_ID, Variant(id));
    const std::string name = s.ReadString();
    Put(d, &IQLNSDocument2::put_Name, Variant(name));
    Put(d, &IQLNSDocument2::put_IsValid, Int(s));
    PutEach(d, s, Text,
            {&IQLNSDocument2::put_Vault, &IQLNSDocument2::put_Account, &IQLNSDocument2::put_Client,
             &IQLNSDocument2::put_Project, &IQLNSDocument2::put_Issue,
             &IQLNSDocument2::put_Discipline, &IQLNSDocument2::put_DisciplineID,
             &IQLNSDocument2::put_Description, &IQLNSDocument2::put_Sheet,
             &IQLNSDocument2::put_Seed, &IQLNSDocument2::put_CDSerialNumber});
    Put(d, &IQLNSDocument2::put_PrintSequence, Int(s));
    Put(d, &IQLNSDocument2::put_ActivePage, Int(s));
    Put(d, &IQLNSDocument2::put_CreationDate, Date(s));
    const double modified = s.ReadDouble();
    Put(d, &IQLNSDocument2::put_ModifiedDate, Variant(Variant::Date{modified}));
    Put(d, &IQLNSDocument2::put_IsMini, Int(s));
    Put(d, &IQLNSDocument2::put_CacheID, CacheIdValue(id, name, modified));
    Put(d, &IQLNSDocument2::put_Revision, Text(s));
    Check(d.put_Page(Variant::Missing(), ReadCounted(s, info, ReadPage)));
    Put(d, &IQLNSDocument2::put_TrackChanges, Variant(true));
    return Ptr<IQLNSDocument2>(document);
}

Ptr<IQLNSSfDocument> ReadSfDocumentRecord(QlnsReplyReader& s, const Ptr<IDispatch>& info,
                                          const std::string& parent)
{
    auto document = platform::MakeObject<SfDocument>();
    IQLNSSfDocument& d = *document;
    using S = IQLNSSfDocument;
    PutPlace(d, info, parent);
    const std::string id = s.ReadString();
    Put(d, &S::put_ID, Variant(id));
    Put(d, &S::put_FileName, Text(s));
    const std::string name = s.ReadString();
    Put(d, &S::put_Name, Variant(name));
    PutEach(d, s, Text, {&S::put_Description, &S::put_Revision, &S::put_Author});
    Put(d, &S::put_PrintSequence, Int(s));
    Put(d, &S::put_PageCount, Int(s));
    Put(d, &S::put_CreationDate, Double(s));
    const double modified = s.ReadDouble();
    Put(d, &S::put_ModifiedDate, Variant(modified));
    PutEach(d, s, Int,
            {&S::put_MediaHorzDPI, &S::put_MediaVertDPI, &S::put_Height, &S::put_Width,
             &S::put_UnitType});
    Put(d, &S::put_CacheID, CacheIdValue(id, name, modified));
    Put(d, &S::put_TrackChanges, Variant(true));
    return Ptr<IQLNSSfDocument>(document);
}

void ReadList(QlnsReplyReader& stream, const std::function<void(std::size_t)>& beforeRecord,
              const std::function<void()>& readRecord)
{
    for (std::size_t n = 0; stream.ReadInt32() == 0; ++n) {
        if (beforeRecord)
            beforeRecord(n);
        readRecord();
    }
}

void SortByPrintSequence(Variant::Array& documents)
{
    std::vector<std::pair<std::int32_t, Variant>> keyed;
    keyed.reserve(documents.size());
    for (Variant& element : documents) {
        std::int32_t sequence = 0;
        if (const auto* object = element.GetIf<Ptr<IDispatch>>())
            if (const auto document = object->As<IQLNSDocument>()) {
                Variant value;
                Check(document->get_PrintSequence(&value));
                Check(value.ConvertTo(sequence));
            }
        keyed.emplace_back(sequence, std::move(element));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        documents[i] = std::move(keyed[i].second);
}

} // namespace qlnsclient
