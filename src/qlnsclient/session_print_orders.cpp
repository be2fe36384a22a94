// The print order queue: orders that wait on the service for this station, taken one at a time
// and marked complete, and orders sent to the service as XML.
#include "platform/win32_codes.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/properties.h"
#include "qlnsclient/session.h"

#include <algorithm>
#include <array>

namespace qlnsclient {

using namespace platform::results;

namespace {

constexpr std::size_t OrderPiece = 4096;

[[noreturn]] void OrderCutShort()
{
    ThrowFileMessage(msg::FileReadError, platform::win32::EndOfFile);
}

/// Reads an order from its first byte: from memory, from a stream, or through a web server's
/// request. Each read fills the whole buffer, which never reaches past the order's size.
ReadFunction OrderReader(const platform::Bytes* bytes, const Ptr<IRequest>& request,
                         const Ptr<IStream>& stream)
{
    if (bytes)
        return [bytes, offset = std::size_t{0}](platform::ByteSpan buffer) mutable {
            const std::size_t n = std::min(buffer.size(), bytes->size() - offset);
            std::copy_n(bytes->begin() + static_cast<long>(offset), n, buffer.begin());
            offset += n;
            return n;
        };
    if (stream)
        return [stream](platform::ByteSpan buffer) {
            for (std::size_t done = 0; done < buffer.size();) {
                std::uint32_t got = 0;
                const auto wanted = static_cast<std::uint32_t>(buffer.size() - done);
                Check(stream->Read(buffer.data() + done, wanted, &got));
                if (got == 0 || got > wanted)
                    OrderCutShort();
                done += got;
            }
            return buffer.size();
        };
    return [request](platform::ByteSpan buffer) {
        Variant count(static_cast<std::int32_t>(buffer.size()));
        Variant data;
        Check(request->BinaryRead(&count, &data));
        const auto* got = data.GetIf<Variant::ByteArray>();
        if (!got || got->size() < buffer.size())
            OrderCutShort();
        std::copy_n(got->begin(), buffer.size(), buffer.begin());
        return buffer.size();
    };
}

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
        Ptr<IStream> rewindable;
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
            rewindable = object.As<IStream>();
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
            // Every attempt sends the order from its first byte. A request that is no stream can
            // be read once only: a repeat would send what is left of it.
            if (attempts++ > 0 && request && !rewindable)
                ThrowHttpStatus(407);
            if (rewindable) {
                std::uint64_t at = 0;
                Check(rewindable->Seek(0, IStream::SeekSet, &at));
            }
            WriteHead(s, *state, "SubmitXmlOrder");
            s.WriteString(issue);
            s.WriteString(tracking);
            s.WriteInt32(sizeField);
            s.WriteInt32(StreamChunkSize);
            s.SetStreamedLength(StreamLength(StreamChunkSize, size));
            s.SendRequest();
            SendFileData(s, StreamChunkSize, size, OrderReader(bytes, request, rewindable),
                         progress);
            s.EndRequest();
        });
        stream.ReadClosingInt32();
    });
}

} // namespace qlnsclient
