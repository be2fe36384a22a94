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

void ReadThumbnailOrPreview(QlnsReplyReader& s, auto& image)
{
    Put(image, &std::remove_reference_t<decltype(image)>::put_Width, Int(s));
    Put(image, &std::remove_reference_t<decltype(image)>::put_Height, Int(s));
    Put(image, &std::remove_reference_t<decltype(image)>::put_Guid, Text(s));
}

Ptr<IDispatch> ReadDrawing(QlnsReplyReader& s, const Ptr<IDispatch>& info)
{
    auto drawing = platform::MakeObject<Drawing>();
    IQLNSDrawing2& d = *drawing;
    Put(d, &IQLNSDrawing2::put_SessionInfo, Object(info));
    for (auto member : {&IQLNSDrawing2::put_Width, &IQLNSDrawing2::put_Height,
                        &IQLNSDrawing2::put_MediaWidth, &IQLNSDrawing2::put_MediaHeight,
                        &IQLNSDrawing2::put_HorzDPI, &IQLNSDrawing2::put_VertDPI})
        Put(d, member, Int(s));
    Put(d, &IQLNSDrawing2::put_Rotation, Double(s));
    Put(d, &IQLNSDrawing2::put_Alignment, Int(s));
    Put(d, &IQLNSDrawing2::put_CreationDate, Date(s));
    Put(d, &IQLNSDrawing2::put_ModifiedDate, Date(s));
    Put(d, &IQLNSDrawing2::put_Guid, Text(s));
    for (auto member : {&IQLNSDrawing2::put_X, &IQLNSDrawing2::put_Y,
                        &IQLNSDrawing2::put_ExcludeBorder, &IQLNSDrawing2::put_ExcludeBorderSize})
        Put(d, member, Int(s));
    // The paper resolution is the media resolution too.
    Put(d, &IQLNSDrawing2::put_PaperHorzDPI, Int(s));
    Put(d, &IQLNSDrawing2::put_PaperVertDPI, Int(s));
    Put(d, &IQLNSDrawing2::put_UnitType, Int(s));
    Put(d, &IQLNSDrawing2::put_MediaUnitType, Int(s));
    return AsDispatch(drawing);
}

Ptr<IDispatch> ReadStamp(QlnsReplyReader& s, const Ptr<IDispatch>& info)
{
    auto stamp = platform::MakeObject<Stamp>();
    IQLNSStamp& t = *stamp;
    Put(t, &IQLNSStamp::put_SessionInfo, Object(info));
    const std::int32_t index = s.ReadInt32();
    Put(t, &IQLNSStamp::put_Index, Variant(index));
    for (auto member :
         {&IQLNSStamp::put_Name, &IQLNSStamp::put_Description, &IQLNSStamp::put_Author})
        Put(t, member, Text(s));
    for (auto member : {&IQLNSStamp::put_DateCreated, &IQLNSStamp::put_DateModified,
                        &IQLNSStamp::put_DateModifiedHeader})
        Put(t, member, Double(s));
    for (auto member :
         {&IQLNSStamp::put_Active, &IQLNSStamp::put_HorzDPI, &IQLNSStamp::put_VertDPI,
          &IQLNSStamp::put_X, &IQLNSStamp::put_Y, &IQLNSStamp::put_Width, &IQLNSStamp::put_Height})
        Put(t, member, Int(s));
    auto preview = platform::MakeObject<StampPreview>();
    IQLNSStampPreview& p = *preview;
    Put(p, &IQLNSStampPreview::put_SessionInfo, Object(info));
    Put(p, &IQLNSStampPreview::put_Index, Variant(index));
    for (auto member : {&IQLNSStampPreview::put_X, &IQLNSStampPreview::put_Y,
                        &IQLNSStampPreview::put_Width, &IQLNSStampPreview::put_Height})
        Put(p, member, Int(s));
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
    for (auto member : {&IQLNSPage::put_RedlineFlag, &IQLNSPage::put_DigitallyCreated,
                        &IQLNSPage::put_StampFlag, &IQLNSPage::put_PloviScan})
        Put(p, member, Int(s));
    for (auto member : {&IQLNSPage::put_InfoGuid, &IQLNSPage::put_Guid, &IQLNSPage::put_PensetName,
                        &IQLNSPage::put_PensetGuid})
        Put(p, member, Text(s));
    if (s.ReadInt32() != 0) {
        auto thumbnail = platform::MakeObject<Thumbnail>();
        Put(*thumbnail, &IQLNSThumbnail::put_SessionInfo, Object(info));
        ReadThumbnailOrPreview(s, static_cast<IQLNSThumbnail&>(*thumbnail));
        Put(p, &IQLNSPage::put_Thumbnail, Object(AsDispatch(thumbnail)));
    }
    if (s.ReadInt32() != 0) {
        auto preview = platform::MakeObject<Preview>();
        Put(*preview, &IQLNSPreview::put_SessionInfo, Object(info));
        ReadThumbnailOrPreview(s, static_cast<IQLNSPreview&>(*preview));
        Put(p, &IQLNSPage::put_Preview, Object(AsDispatch(preview)));
    }
    if (s.ReadInt32() != 0)
        Put(p, &IQLNSPage::put_Drawing, Object(ReadDrawing(s, info)));
    // The stamps are counted as they arrive: the announced count reserves nothing.
    const std::int32_t stamps = Count(s);
    Variant::Array list;
    for (std::int32_t n = 0; n < stamps; ++n)
        list.emplace_back(ReadStamp(s, info));
    Check(p.put_Stamp(Variant::Missing(), Variant(std::move(list))));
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
    Put(c, &IQLNSContainer2::put_SessionInfo, Object(info));
    Put(c, &IQLNSContainer2::put_Parent, Variant(parent));
    Put(c, &IQLNSContainer2::put_ParentGuid, Variant(parent));
    Put(c, &IQLNSContainer2::put_ID, Text(s));
    Put(c, &IQLNSContainer2::put_Type, Text(s));
    Put(c, &IQLNSContainer2::put_UserRights, Int(s));
    for (auto member : {&IQLNSContainer2::put_Name, &IQLNSContainer2::put_UserDefinedID,
                        &IQLNSContainer2::put_Memo})
        Put(c, member, Text(s));
    using ContainerPut = HRESULT (IQLNSContainer2::*)(const Variant&);
    for (ContainerPut member : std::initializer_list<ContainerPut>{
             &IQLNSContainer2::put_CanPublish, &IQLNSContainer2::put_CanPrint,
             &IQLNSContainer2::put_SyncType, &IQLNSContainer2::put_ViewSfd})
        Put(c, member, Int(s));
    for (auto member :
         {&IQLNSContainer2::put_Address1, &IQLNSContainer2::put_Address2,
          &IQLNSContainer2::put_City, &IQLNSContainer2::put_State, &IQLNSContainer2::put_PostalCode,
          &IQLNSContainer2::put_Phone, &IQLNSContainer2::put_Fax, &IQLNSContainer2::put_Country,
          &IQLNSContainer2::put_WebAddress, &IQLNSContainer2::put_RefAcctNumber})
        Put(c, member, Text(s));
    for (auto member :
         {&IQLNSContainer2::put_CreationDate, &IQLNSContainer2::put_ModifiedDate,
          &IQLNSContainer2::put_LeafModifiedDate, &IQLNSContainer2::put_ChildModifiedDate})
        Put(c, member, Double(s));
    Put(c, &IQLNSContainer2::put_TrackChanges, Variant(true));
    return Ptr<IQLNSContainer2>(container);
}

Ptr<IQLNSDocument2> ReadDocumentRecord(QlnsReplyReader& s, const Ptr<IDispatch>& info,
                                       const std::string& parent)
{
    auto document = platform::MakeObject<Document>();
    IQLNSDocument2& d = *document;
    Put(d, &IQLNSDocument2::put_SessionInfo, Object(info));
    Put(d, &IQLNSDocument2::put_Parent, Variant(parent));
    Put(d, &IQLNSDocument2::put_ParentGuid, Variant(parent));
    const std::string id = s.ReadString();
    Put(d, &IQLNSDocument2::put_ID, Variant(id));
    const std::string name = s.ReadString();
    Put(d, &IQLNSDocument2::put_Name, Variant(name));
    Put(d, &IQLNSDocument2::put_IsValid, Int(s));
    for (auto member :
         {&IQLNSDocument2::put_Vault, &IQLNSDocument2::put_Account, &IQLNSDocument2::put_Client,
          &IQLNSDocument2::put_Project, &IQLNSDocument2::put_Issue, &IQLNSDocument2::put_Discipline,
          &IQLNSDocument2::put_DisciplineID, &IQLNSDocument2::put_Description,
          &IQLNSDocument2::put_Sheet, &IQLNSDocument2::put_Seed,
          &IQLNSDocument2::put_CDSerialNumber})
        Put(d, member, Text(s));
    Put(d, &IQLNSDocument2::put_PrintSequence, Int(s));
    Put(d, &IQLNSDocument2::put_ActivePage, Int(s));
    Put(d, &IQLNSDocument2::put_CreationDate, Date(s));
    const double modified = s.ReadDouble();
    Put(d, &IQLNSDocument2::put_ModifiedDate, Variant(Variant::Date{modified}));
    Put(d, &IQLNSDocument2::put_IsMini, Int(s));
    Put(d, &IQLNSDocument2::put_CacheID,
        Variant(fmt::format("{:08x}", CacheIdOf(id, name, modified))));
    Put(d, &IQLNSDocument2::put_Revision, Text(s));
    // The pages are counted as they arrive: the announced count reserves nothing.
    const std::int32_t pages = Count(s);
    Variant::Array list;
    for (std::int32_t n = 0; n < pages; ++n)
        list.emplace_back(ReadPage(s, info));
    Check(d.put_Page(Variant::Missing(), Variant(std::move(list))));
    Put(d, &IQLNSDocument2::put_TrackChanges, Variant(true));
    return Ptr<IQLNSDocument2>(document);
}

Ptr<IQLNSSfDocument> ReadSfDocumentRecord(QlnsReplyReader& s, const Ptr<IDispatch>& info,
                                          const std::string& parent)
{
    auto document = platform::MakeObject<SfDocument>();
    IQLNSSfDocument& d = *document;
    using S = IQLNSSfDocument;
    Put(d, &S::put_SessionInfo, Object(info));
    Put(d, &S::put_Parent, Variant(parent));
    Put(d, &S::put_ParentGuid, Variant(parent));
    const std::string id = s.ReadString();
    Put(d, &S::put_ID, Variant(id));
    Put(d, &S::put_FileName, Text(s));
    const std::string name = s.ReadString();
    Put(d, &S::put_Name, Variant(name));
    for (auto member : {&S::put_Description, &S::put_Revision, &S::put_Author})
        Put(d, member, Text(s));
    Put(d, &S::put_PrintSequence, Int(s));
    Put(d, &S::put_PageCount, Int(s));
    Put(d, &S::put_CreationDate, Double(s));
    const double modified = s.ReadDouble();
    Put(d, &S::put_ModifiedDate, Variant(modified));
    for (auto member : {&S::put_MediaHorzDPI, &S::put_MediaVertDPI, &S::put_Height, &S::put_Width,
                        &S::put_UnitType})
        Put(d, member, Int(s));
    Put(d, &S::put_CacheID, Variant(fmt::format("{:08x}", CacheIdOf(id, name, modified))));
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
