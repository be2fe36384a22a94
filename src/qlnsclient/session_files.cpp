// The session members that move whole files between the disk and the service, and the sync of a
// configuration folder.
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

/// "C:\Data\order1.xml" gives the folder "C:\Data\" and the name. A folder, given as one that
/// exists, ends with a separator or has none, receives the file under the name the service sends.
std::pair<std::string, std::string> SplitLocalPath(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos || platform::FolderExists(path))
        return {path, ""};
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

platform::Bytes ByteArrayOf(const Variant& value)
{
    const auto* bytes = value.GetIf<Variant::ByteArray>();
    if (!bytes)
        ThrowComFailure(DISP_E_TYPEMISMATCH);
    return *bytes;
}

} // namespace

std::string RequiredPath(const Variant& value)
{
    std::string path = TextOf(value);
    if (path.empty())
        ThrowWin32(platform::win32::InvalidName);
    return path;
}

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
