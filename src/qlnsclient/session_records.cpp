// The session members whose replies are object records or pictures.
#include "platform/class_table.h"
#include "platform/text.h"
#include "qlnsclient/images.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/properties.h"
#include "qlnsclient/records.h"
#include "qlnsclient/request.h"
#include "qlnsclient/session.h"

#include <array>
#include <thread>

namespace qlnsclient {

using namespace platform::results;

namespace {

enum class Kind { Container, Document, SfDocument };

/// What a listing does besides reading its records.
struct Listing {
    Kind kind;
    bool fireEvents;
    bool yield;
    bool sorted;
};

Ptr<platform::IDispatch> ReadRecord(Kind kind, QlnsReplyReader& reply,
                                    const Ptr<platform::IDispatch>& info, const std::string& parent)
{
    switch (kind) {
    case Kind::Document: return ReadDocumentRecord(reply, info, parent).As<platform::IDispatch>();
    case Kind::SfDocument:
        return ReadSfDocumentRecord(reply, info, parent).As<platform::IDispatch>();
    case Kind::Container: break;
    }
    return ReadContainerRecord(reply, info, parent).As<platform::IDispatch>();
}

/// Request fields that are the arguments as texts, in order, each converted as it is written.
template <class... Values>
auto TextFields(const Values&... values)
{
    return [&values...](QlnsValueStream& s) { (s.WriteString(TextOf(values)), ...); };
}

} // namespace

HRESULT Session::RecordCall(std::string_view op, bool gzip,
                            const std::function<void(QlnsValueStream&)>& fields, bool document,
                            Variant* out)
{
    if (!out)
        return E_POINTER;
    return Member([&] {
        const auto state = State();
        const Ptr<platform::IDispatch> info = Info();
        QlnsValueStream stream(state);
        if (gzip)
            stream.AddHeader(AcceptGzip);
        Call(stream, *state, op, fields);
        const std::string parent = stream.ReadString();
        Ptr<platform::IDispatch> object =
            ReadRecord(document ? Kind::Document : Kind::Container, stream.Reply(), info, parent);
        stream.ReadClosingInt32();
        *out = Variant(std::move(object));
    });
}

HRESULT Session::ListCall(std::string_view op, const Variant& containerGuid, int listing,
                          Variant* out)
{
    if (!out)
        return E_POINTER;
    static constexpr std::array<Listing, 4> listings = {{
        {Kind::Container, true, false, false},  // containers
        {Kind::Container, false, false, false}, // disciplines
        {Kind::Document, true, true, true},     // documents
        {Kind::SfDocument, true, true, false},  // small-format documents
    }};
    const Listing& how = listings.at(static_cast<std::size_t>(listing));
    return Member([&] {
        const std::string guid = TextOr(containerGuid, "Empty");
        const auto state = State();
        const Ptr<platform::IDispatch> info = Info();
        QlnsValueStream stream(state);
        stream.AddHeader(AcceptGzip);
        Call(stream, *state, op, [&](QlnsValueStream& s) { s.WriteString(guid); });
        const std::string parent = stream.ReadString();
        Variant::Array objects;
        ReadList(
            stream.Reply(),
            [&](std::size_t n) {
                if (how.fireEvents && n % 10 == 0 && Events().NotifyDataAvailable() != S_OK)
                    ThrowMessage(msg::OperationAborted);
                if (how.yield)
                    std::this_thread::yield();
            },
            [&] { objects.emplace_back(ReadRecord(how.kind, stream.Reply(), info, parent)); });
        stream.ReadClosingInt32();
        if (how.sorted)
            SortByPrintSequence(objects);
        *out = Variant(std::move(objects));
    });
}

HRESULT Session::GetContainer(const Variant& containerId, Variant* container)
{
    return RecordCall("GetContainer", true, TextFields(containerId), false, container);
}
HRESULT Session::GetDiscipline(const Variant& containerId, Variant* container)
{
    return RecordCall("GetDiscipline", true, TextFields(containerId), false, container);
}
HRESULT Session::GetDocument(const Variant& documentId, Variant* document)
{
    return RecordCall("GetDocument", true, TextFields(documentId), true, document);
}
HRESULT Session::CreateDiscipline(const Variant& containerGuid, const Variant& disciplineName,
                                  Variant* newDiscipline)
{
    return RecordCall("CreateDiscipline", false, TextFields(containerGuid, disciplineName), false,
                      newDiscipline);
}
HRESULT Session::CreateContainer(const Variant& parentGuid, const Variant& description,
                                 Variant* newContainer)
{
    return RecordCall("CreateContainer", false, TextFields(parentGuid, description), false,
                      newContainer);
}

HRESULT Session::GetContainerList(const Variant& containerGuid, Variant* containers)
{
    return ListCall("GetContainerList", containerGuid, 0, containers);
}
HRESULT Session::GetDisciplineList(const Variant& containerGuid, Variant* containers)
{
    return ListCall("GetDisciplineList", containerGuid, 1, containers);
}
HRESULT Session::GetDocumentList(const Variant& containerGuid, Variant* documents)
{
    return ListCall("GetDocumentList", containerGuid, 2, documents);
}

HRESULT Session::SearchRzm(const Variant& rzmGuid, const Variant& fileName, const Variant& fileGuid,
                           const Variant& layout, const Variant& view, Variant* documents)
{
    if (!documents)
        return E_POINTER;
    return Member([&] {
        std::vector<std::string> texts;
        bool any = false;
        for (const Variant* value : {&rzmGuid, &fileName, &fileGuid, &layout, &view}) {
            any = any || !IsMissing(*value);
            texts.push_back(TextOr(*value, ""));
        }
        if (!any)
            ThrowComFailure(DISP_E_PARAMNOTFOUND);
        const auto state = State();
        const Ptr<platform::IDispatch> info = Info();
        QlnsValueStream stream(state);
        stream.AddHeader(AcceptGzip);
        Call(stream, *state, "SearchRzm", [&](QlnsValueStream& s) {
            for (const std::string& text : texts)
                s.WriteString(text);
        });
        Variant::Array objects;
        // Each result brings the identifier of the container that holds it.
        ReadList(
            stream.Reply(), [](std::size_t) { std::this_thread::yield(); },
            [&] {
                const std::string parent = stream.ReadString();
                objects.emplace_back(
                    ReadDocumentRecord(stream.Reply(), info, parent).As<platform::IDispatch>());
            });
        stream.ReadClosingInt32();
        SortByPrintSequence(objects);
        *documents = Variant(std::move(objects));
    });
}

HRESULT Session::UpdateRzm(const Variant& document, Variant* lastModifiedTime)
{
    const auto* object = document.GetIf<Ptr<platform::IDispatch>>();
    const auto target = object ? object->As<IQLNSDocument>() : nullptr;
    if (!target)
        return DISP_E_TYPEMISMATCH;
    return target->SubmitChanges(lastModifiedTime);
}
HRESULT Session::OpenRequest(const Variant& serverObject, Variant* request)
{
    if (!request)
        return E_POINTER;
    return Member([&] {
        const std::string object = TextOf(serverObject);
        const auto state = State();
        Ptr<IQLNSRequest> created;
        Check(platform::CreateInstance("QLNS.Request", created));
        Check(created->put_SessionInfo(Variant(Ptr<platform::IDispatch>(Info()))));
        // Three string fields, each as its length and its bytes: the operation, the session
        // and the server object.
        const std::string texts[] = {"GenericRequest", state->SessionId(), object};
        for (const std::string& text : texts) {
            const std::string single = platform::ToWindows1252(text);
            const auto length = static_cast<std::int32_t>(single.size());
            const char bytes[4] = {static_cast<char>(length), static_cast<char>(length >> 8),
                                   static_cast<char>(length >> 16),
                                   static_cast<char>(length >> 24)};
            Check(created->writeq(bytes, 4));
            Check(created->writeq(single.data(), length));
        }
        *request = Variant(created.As<platform::IDispatch>());
    });
}
HRESULT Session::PageImageCall(std::string_view op, const Variant& page, bool pageOnly,
                               Variant* picture, Variant* dibPicture, Variant* olePicture)
{
    return Member([&] {
        // A page object names its page; a document identifier alone stands for page -1.
        PagePlace place{.page = -1, .document = {}};
        const auto* object = page.GetIf<Ptr<platform::IDispatch>>();
        if (object && *object)
            place = PlaceOfPage(*object);
        else if (pageOnly)
            throw _com_error(DISP_E_TYPEMISMATCH);
        else
            place.document = TextOf(page);
        platform::Bytes png = FetchImage(Info(), op, place);
        if (dibPicture || olePicture) {
            platform::Bytes bitmap = PngBytesToBitmapBytes(png);
            if (olePicture)
                *olePicture = Variant(BitmapBytesToPicture(bitmap));
            if (dibPicture)
                *dibPicture = Variant(std::move(bitmap));
        }
        if (picture)
            *picture = Variant(std::move(png));
    });
}

HRESULT Session::GetThumbnail(const Variant& page, Variant* picture, Variant* dibPicture,
                              Variant* olePicture)
{
    return PageImageCall("GetThumbnail", page, false, picture, dibPicture, olePicture);
}
HRESULT Session::GetPreview(const Variant& page, Variant* picture, Variant* dibPicture,
                            Variant* olePicture)
{
    return PageImageCall("GetPreview", page, true, picture, dibPicture, olePicture);
}
HRESULT Session::GetSfDocumentList(const Variant& containerGuid, Variant* sfDocuments)
{
    return ListCall("GetSfDocumentList", containerGuid, 3, sfDocuments);
}

HRESULT Session::GetSfDocument(const Variant& documentId, Variant* document)
{
    if (!document)
        return E_POINTER;
    return Member([&] {
        const std::string id = TextOf(documentId);
        const auto state = State();
        const Ptr<platform::IDispatch> info = Info();
        QlnsValueStream stream(state);
        stream.AddHeader(AcceptGzip);
        Call(stream, *state, "GetSfDocument", [&](QlnsValueStream& s) { s.WriteString(id); });
        const std::string parent = stream.ReadString();
        auto object = ReadSfDocumentRecord(stream.Reply(), info, parent);
        stream.ReadClosingInt32();
        *document = Variant(object.As<platform::IDispatch>());
    });
}

} // namespace qlnsclient
