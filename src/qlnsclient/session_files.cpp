// The session members that move whole files between the disk and the service.
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/win32_codes.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/properties.h"
#include "qlnsclient/session.h"

#include <set>

namespace qlnsclient {

using namespace platform::results;

namespace {

constexpr std::int32_t ListEnd = -1;
constexpr std::int32_t CompareEntry = 1;
constexpr std::int32_t UploadEntry = 2;
constexpr std::size_t OrderPiece = 4096;

/// "C:\Data\order1.xml" gives the folder "C:\Data\" and the name. A folder, given as one that
/// exists, ends with a separator or has none, receives the file under the name the service sends.
std::pair<std::string, std::string> SplitLocalPath(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos || platform::FolderExists(path))
        return {path, ""};
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

std::string RequiredPath(const Variant& value)
{
    std::string path = TextOf(value);
    if (path.empty())
        ThrowWin32(platform::win32::InvalidName);
    return path;
}

ReadFunction FileReader(platform::File& file)
{
    return [&file](platform::ByteSpan buffer) {
        try {
            return file.Read(buffer);
        } catch (const platform::Error& error) {
            ThrowFileMessage(msg::FileReadError, platform::Win32CodeFromErrno(error.Code()));
        }
    };
}

platform::Bytes ByteArrayOf(const Variant& value)
{
    const auto* bytes = value.GetIf<Variant::ByteArray>();
    if (!bytes)
        ThrowComFailure(DISP_E_TYPEMISMATCH);
    return *bytes;
}

} // namespace

HRESULT Session::GetFile(const Variant& name, const Variant& localPath)
{
    return Member([&] {
        const std::string baseName = BaseNameOf(TextOf(name));
        ReceivedFile file(platform::JoinPath(RequiredPath(localPath), baseName));
        const auto state = State();
        QlnsValueStream stream(state);
        stream.AddHeader(AcceptGzip);
        Call(stream, *state, "GetFile", [&](QlnsValueStream& s) { s.WriteString(baseName); });
        auto& reply = stream.Reply();
        static_cast<void>(ReadTime(reply)); // created: cannot be set here
        static_cast<void>(ReadTime(reply)); // last access
        const std::uint64_t written = ReadTime(reply);
        const std::int32_t chunk = reply.ReadInt32();
        const std::int32_t size = reply.ReadInt32();
        ReceiveFileData(reply, chunk, size, [&](platform::ByteView b) { file.Write(b); }, {});
        stream.ReadClosingInt32();
        file.SetWrittenTime(written);
        file.Commit();
    });
}

HRESULT Session::PutFile(const Variant& name)
{
    return Member([&] {
        const std::string path = TextOf(name);
        platform::File file = OpenForReading(path);
        const std::uint64_t size = file.Size();
        const std::int32_t sizeField = SizeField(size);
        const FileTimes times = TimesOf(path);
        const auto state = State();
        QlnsValueStream stream(state);
        const auto progress = ReportProgress();
        stream.CallStreamed([&](QlnsValueStream& s) {
            file.Seek(0);
            WriteHead(s, *state, "PutFile");
            WriteTimeHalves(s, times.created);
            WriteTimeHalves(s, times.accessed);
            WriteTimeHalves(s, times.written);
            s.WriteString(BaseNameOf(path));
            s.WriteInt32(StreamChunkSize);
            s.WriteInt32(sizeField);
            s.SetStreamedLength(StreamLength(StreamChunkSize, size));
            s.SendRequest();
            SendFileData(s, StreamChunkSize, size, FileReader(file), progress);
            s.EndRequest();
        });
        stream.ReadClosingInt32();
    });
}

HRESULT Session::SyncExchangeTransferRzm(const Variant& rzmGuid, const Variant& localPath,
                                         const Variant& transferRzm, Variant* txtTime)
{
    return Member([&] {
        const platform::Bytes transfer = ByteArrayOf(transferRzm);
        const std::string guid = TextOf(rzmGuid);
        ReceivedFile file(RequiredPath(localPath));
        const auto state = State();
        QlnsValueStream stream(state);
        stream.AddHeader(AcceptGzip);
        Call(stream, *state, "SyncExchangeTransferRzm", [&](QlnsValueStream& s) {
            s.WriteString(guid);
            s.WriteBlob(transfer);
        });
        std::string time = stream.ReadString();
        const std::int32_t size = stream.ReadInt32();
        const std::int32_t chunk = stream.ReadInt32();
        ReceiveFileData(stream.Reply(), chunk, size, [&](platform::ByteView b) { file.Write(b); },
                        {});
        stream.ReadClosingInt32();
        file.Commit();
        if (txtTime)
            *txtTime = Variant(std::move(time));
    });
}

std::vector<std::string> Session::TwoPhaseUpload(const std::string& path,
                                                 const UploadPhases& phases)
{
    const auto writePhase = [&](QlnsValueStream& s, std::int32_t phase,
                                const std::string* uploadId) {
        s.WriteInt32(phase);
        if (uploadId)
            s.WriteString(*uploadId);
        for (const std::string& text : phases.shared)
            s.WriteString(text);
        if (const auto& own = uploadId ? phases.second : phases.first)
            own(s);
    };
    const auto state = State();
    QlnsValueStream stream(state);
    stream.ResetRepeatCount();
    Call(stream, *state, phases.op, [&](QlnsValueStream& s) { writePhase(s, 1, nullptr); });
    stream.ReadClosingInt32();
    const std::string uploadId = ChunkedUpload(stream, path, UploadChunkSize, ReportProgress());
    try {
        stream.OpenPostRequest();
        stream.ResetRepeatCount();
        Call(stream, *state, phases.op, [&](QlnsValueStream& s) { writePhase(s, 2, &uploadId); });
        std::vector<std::string> texts;
        for (int i = 0; i < phases.replyTexts; ++i)
            texts.push_back(stream.ReadString());
        if (phases.takeRest) {
            static_cast<void>(stream.ReadInt32()); // the closing int32 comes before the rest
            phases.takeRest(stream);
        } else {
            stream.ReadClosingInt32();
        }
        return texts;
    } catch (...) {
        AbortUploadAndRethrow(stream, uploadId);
    }
}

HRESULT Session::SyncPutRzm(const Variant& containerGuid, const Variant& discipline,
                            const Variant& rzmFileName, Variant* txtTime, Variant* rzmGuid)
{
    return Member([&] {
        const std::string path = TextOf(rzmFileName);
        auto reply = TwoPhaseUpload(
            path, {.op = "SyncPutRzm2",
                   .shared = {TextOf(containerGuid), TextOf(discipline)},
                   .second = [&](QlnsValueStream& s) { s.WriteString(BaseNameOf(path)); },
                   .replyTexts = 2});
        if (txtTime)
            *txtTime = Variant(std::move(reply[0]));
        if (rzmGuid)
            *rzmGuid = Variant(std::move(reply[1]));
    });
}

HRESULT Session::SyncPutTransferRzm(const Variant& rzmGuid, const Variant& transferRzm,
                                    Variant* txtTime)
{
    if (!txtTime)
        return E_POINTER;
    return Member([&] {
        const std::string path = TextOf(transferRzm);
        const std::string timeIn = TextOf(*txtTime);
        auto reply =
            TwoPhaseUpload(path, {.op = "SyncPutTransferRzm2",
                                  .shared = {TextOf(rzmGuid)},
                                  .second = [&](QlnsValueStream& s) { s.WriteString(timeIn); },
                                  .replyTexts = 1});
        *txtTime = Variant(std::move(reply[0]));
    });
}

HRESULT Session::PutRzm(const Variant& containerGuid, const Variant& discipline,
                        const Variant& insertAfter, const Variant& rzmFileName, Variant* rzmGuid)
{
    return Member([&] {
        const std::string after = TextOf(insertAfter);
        const std::string path = TextOf(rzmFileName);
        auto reply = TwoPhaseUpload(path, {.op = "PutRzm2",
                                           .shared = {TextOf(containerGuid), TextOf(discipline)},
                                           .second =
                                               [&](QlnsValueStream& s) {
                                                   s.WriteString(after);
                                                   s.WriteString(BaseNameOf(path));
                                               },
                                           .replyTexts = 1});
        if (rzmGuid)
            *rzmGuid = Variant(std::move(reply[0]));
    });
}

HRESULT Session::PutTransferRzm(const Variant& rzmGuid, const Variant& transferRzm)
{
    return Member([&] {
        TwoPhaseUpload(TextOf(transferRzm), {.op = "PutTransferRzm2", .shared = {TextOf(rzmGuid)}});
    });
}

HRESULT Session::PutSfd(const Variant& containerGuid, const Variant& sfdFileName,
                        const Variant& meta, Variant* sfdGuid)
{
    return SyncPutSfd(containerGuid, sfdFileName, meta, nullptr, sfdGuid);
}

HRESULT Session::SyncPutSfd(const Variant& containerGuid, const Variant& sfdFileName,
                            const Variant& meta, Variant* sfdTime, Variant* sfdGuid)
{
    // PutSfd passes no time: its operation answers with the identifier alone.
    const bool withTime = sfdTime != nullptr;
    return Member([&] {
        const std::string path = TextOf(sfdFileName);
        const std::string metaText = TextOf(meta);
        auto reply = TwoPhaseUpload(path, {.op = withTime ? "SyncPutSfd2" : "PutSfd2",
                                           .shared = {TextOf(containerGuid)},
                                           .second =
                                               [&](QlnsValueStream& s) {
                                                   s.WriteString(metaText);
                                                   s.WriteString(BaseNameOf(path));
                                               },
                                           .replyTexts = withTime ? 2 : 1});
        if (sfdTime)
            *sfdTime = Variant(std::move(reply.front()));
        if (sfdGuid)
            *sfdGuid = Variant(std::move(reply.back()));
    });
}

HRESULT Session::DownloadCall(std::string_view op, const Variant& id, const Variant& localPath,
                              Variant* text)
{
    return Member([&] {
        const std::string guid = TextOf(id);
        const auto [folder, name] = SplitLocalPath(RequiredPath(localPath));
        const auto state = State();
        QlnsValueStream stream(state);
        Call(stream, *state, op, [&](QlnsValueStream& s) { s.WriteString(guid); });
        std::string replyText = stream.ReadString();
        ReceivedFile file = ReceiveWholeFile(stream.Reply(), folder, name, {});
        stream.ReadClosingInt32();
        file.Commit();
        if (text)
            *text = Variant(std::move(replyText));
    });
}

HRESULT Session::SyncGetRzm(const Variant& rzmGuid, const Variant& localPath, Variant* txtTime)
{
    return DownloadCall("SyncGetRzm", rzmGuid, localPath, txtTime);
}

HRESULT Session::SyncGetSfd(const Variant& sfdGuid, const Variant& localPath, Variant* meta)
{
    return DownloadCall("SyncGetSfd", sfdGuid, localPath, meta);
}

HRESULT Session::SyncExchangeXml(const Variant& clientXml, const Variant& serverXml)
{
    return Member([&] {
        const std::string client = TextOf(clientXml);
        const auto [folder, name] = SplitLocalPath(RequiredPath(serverXml));
        const std::uint64_t total = FileTransferLength(client, StreamChunkSize);
        const auto state = State();
        QlnsValueStream stream(state);
        const auto progress = ReportProgress();
        stream.AddHeader(AcceptGzip);
        stream.CallStreamed([&](QlnsValueStream& s) {
            WriteHead(s, *state, "SyncExchangeXml");
            s.SetStreamedLength(total);
            s.SendRequest();
            SendWholeFile(s, client, StreamChunkSize, progress);
            s.EndRequest();
        });
        ReceivedFile file = ReceiveWholeFile(stream.Reply(), folder, name, {});
        stream.ReadClosingInt32();
        file.Commit();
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

HRESULT Session::SyncConfig(const Variant& vaultGuid, const Variant& localPath)
{
    return Member([&] {
        const std::string vault = TextOf(vaultGuid);
        const std::string folder = TextOf(localPath);
        // A folder that is not there has nothing to send; any other failure to list it counts.
        if (!platform::FolderExists(folder))
            return;
        std::vector<platform::FileInfo> files;
        try {
            files = platform::ListFolder(folder, "*", platform::Listing::Files);
        } catch (const platform::Error& error) {
            ThrowWin32(platform::Win32CodeFromErrno(error.Code()));
        }

        const auto state = State();
        std::vector<std::string> requested;
        {
            QlnsValueStream stream(state);
            stream.AddHeader(AcceptGzip);
            Call(stream, *state, "SyncConfigCompare", [&](QlnsValueStream& s) {
                s.WriteString(vault);
                for (const platform::FileInfo& file : files) {
                    s.WriteInt32(CompareEntry);
                    s.WriteString(file.name);
                    WriteTimeHalves(s, platform::ToFileTime(file.modified).ticks);
                }
                s.WriteInt32(ListEnd);
            });
            std::set<std::string> listed;
            for (const platform::FileInfo& file : files)
                listed.insert(file.name);
            for (;;) {
                const std::int32_t code = stream.ReadInt32();
                if (code == ListEnd)
                    break;
                if (code != CompareEntry)
                    ThrowMessage(msg::UnrecognizedCommand);
                std::string name = stream.ReadString();
                static_cast<void>(stream.ReadInt32());
                static_cast<void>(stream.ReadInt32());
                // The service may ask only for files that it was told of, never for another path.
                if (!listed.contains(name))
                    ThrowMessage(msg::InvalidData);
                requested.push_back(std::move(name));
            }
            stream.ReadClosingInt32();
        }
        if (requested.empty())
            return;

        struct Upload {
            std::string name;
            platform::File file;
            std::uint64_t size;
            FileTimes times;
        };
        std::vector<Upload> uploads;
        std::uint64_t announced = 5; // the end field
        for (const std::string& name : requested) {
            const std::string path = platform::JoinPath(folder, name);
            platform::File file = OpenForReading(path);
            const std::uint64_t size = file.Size();
            static_cast<void>(SizeField(size));
            announced += 5 + FileTransferLength(name, StreamChunkSize, size);
            uploads.push_back({name, std::move(file), size, TimesOf(path)});
        }
        QlnsValueStream stream(state);
        const auto progress = ReportProgress();
        stream.CallStreamed([&](QlnsValueStream& s) {
            WriteHead(s, *state, "SyncConfigUpload");
            s.WriteString(vault);
            s.SetStreamedLength(announced);
            s.SendRequest();
            for (Upload& upload : uploads) {
                upload.file.Seek(0);
                s.WriteInt32(UploadEntry);
                s.WriteString(upload.name);
                WriteTimeHalves(s, upload.times.created);
                WriteTimeHalves(s, upload.times.written);
                s.WriteInt32(SizeField(upload.size));
                s.WriteInt32(StreamChunkSize);
                s.FlushBody();
                SendFileData(s, StreamChunkSize, upload.size, FileReader(upload.file), progress);
            }
            s.WriteInt32(ListEnd);
            s.FlushBody();
            s.EndRequest();
        });
        stream.ReadClosingInt32();
    });
}

} // namespace qlnsclient
