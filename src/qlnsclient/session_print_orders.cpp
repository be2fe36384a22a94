// The print order queue: orders that wait on the service for this station, taken one at a time
// and marked complete, and orders sent to the service as XML.
#include "platform/win32_codes.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/properties.h"
#include "qlnsclient/session.h"

#include <array>

namespace qlnsclient {

using namespace platform::results;

namespace {
constexpr std::size_t OrderPiece = 4096;
} // namespace

HRESULT Session::SyncPrintOrderPending(const Variant& vaultGuid, Variant* count)
{
    return ValueCall(
        "SyncPrintOrderPending", [&](QlnsValueStream& s) { s.WriteString(TextOf(vaultGuid)); },
        [](QlnsValueStream& s) { return Variant(s.ReadInt32()); }, count);
}

HRESULT Session::SyncPrintOrderSetComplete(const Variant& trackingId, const Variant& date)
{
    return Member([&] {
        // Only a date held as a date; an array of dates or any other value is refused.
        const auto* held = date.GetIf<Variant::Date>();
        if (!held)
            ThrowComFailure(DISP_E_TYPEMISMATCH);
        const auto calendar = platform::FromOleDate(held->days);
        const auto time = calendar ? platform::FromUtc(*calendar) : std::nullopt;
        if (!time)
            ThrowComFailure(DISP_E_OVERFLOW);
        const std::uint64_t ticks = platform::ToFileTime(*time).ticks;
        const std::string id = TextOf(trackingId);
        const auto state = State();
        QlnsValueStream stream(state);
        Call(stream, *state, "SyncPrintOrderSetComplete", [&](QlnsValueStream& s) {
            s.WriteString(id);
            s.WriteInt32(static_cast<std::int32_t>(ticks & 0xFFFFFFFF));
            s.WriteInt32(static_cast<std::int32_t>(ticks >> 32));
        });
        stream.ReadClosingInt32();
    });
}

HRESULT Session::SyncPrintOrderGetNext(const Variant& vaultGuid, const Variant& localPath,
                                       Variant* trackingId)
{
    if (!trackingId)
        return E_POINTER;
    return Member([&] {
        const std::string vault = TextOf(vaultGuid);
        // The order is written beside its place and takes that name only once it is whole.
        ReceivedFile file(RequiredPath(localPath));
        const auto state = State();
        QlnsValueStream stream(state);
        stream.AddHeader(AcceptGzip);
        Call(stream, *state, "SyncPrintOrderGetNext2",
             [&](QlnsValueStream& s) { s.WriteString(vault); });
        std::string tracking = stream.ReadString();
        static_cast<void>(stream.ReadInt32());
        std::array<std::uint8_t, OrderPiece> piece{};
        while (const std::size_t n = stream.ReadRest(piece))
            file.Write({piece.data(), n});
        stream.FinishRest();
        file.Commit();
        *trackingId = Variant(std::move(tracking));
    });
}

HRESULT Session::SubmitXmlOrder(const Variant& issueGuid, const Variant& trackingId,
                                const Variant& xmlOrder)
{
    return Member([&] {
        const std::string issue = TextOf(issueGuid);
        const std::string tracking = TextOf(trackingId);
        const platform::Bytes* bytes = xmlOrder.GetIf<Variant::ByteArray>();
        Ptr<IRequest> request;
        if (!bytes) {
            Ptr<IUnknown> object;
            if (const auto* dispatch = xmlOrder.GetIf<Ptr<platform::IDispatch>>())
                object = *dispatch;
            else if (const auto* unknown = xmlOrder.GetIf<Ptr<IUnknown>>())
                object = *unknown;
            if (!object)
                ThrowComFailure(DISP_E_TYPEMISMATCH);
            request = object.As<IRequest>();
            if (!request)
                ThrowComFailure(E_NOINTERFACE);
        }
        std::uint64_t size = 0;
        if (bytes) {
            size = bytes->size();
        } else {
            std::int32_t total = 0;
            Check(request->get_TotalBytes(&total));
            if (total < 0)
                ThrowComFailure(E_INVALIDARG);
            size = static_cast<std::uint64_t>(total);
        }
        const std::int32_t sizeField = SizeField(size);

        const auto state = State();
        QlnsValueStream stream(state);
        const auto progress = ReportProgress();
        int attempts = 0;
        stream.CallStreamed([&](QlnsValueStream& s) {
            // A request's bytes can be read once only: a repeat would send what is left of them.
            if (attempts++ > 0 && request)
                ThrowHttpStatus(407);
            WriteHead(s, *state, "SubmitXmlOrder");
            s.WriteString(issue);
            s.WriteString(tracking);
            s.WriteInt32(sizeField);
            s.WriteInt32(StreamChunkSize);
            s.SetStreamedLength(StreamLength(StreamChunkSize, size));
            s.SendRequest();
            std::size_t offset = 0;
            ReadFunction read;
            if (bytes) {
                read = [&](platform::ByteSpan buffer) {
                    const std::size_t n = std::min(buffer.size(), bytes->size() - offset);
                    std::copy_n(bytes->begin() + static_cast<long>(offset), n, buffer.begin());
                    offset += n;
                    return n;
                };
            } else {
                read = [&](platform::ByteSpan buffer) {
                    Variant count(static_cast<std::int32_t>(buffer.size()));
                    Variant data;
                    Check(request->BinaryRead(&count, &data));
                    const auto* got = data.GetIf<Variant::ByteArray>();
                    if (!got || got->size() < buffer.size())
                        ThrowFileMessage(msg::FileReadError, platform::win32::EndOfFile);
                    std::copy_n(got->begin(), buffer.size(), buffer.begin());
                    return buffer.size();
                };
            }
            SendFileData(s, StreamChunkSize, size, read, progress);
            s.EndRequest();
        });
        stream.ReadClosingInt32();
    });
}

} // namespace qlnsclient
