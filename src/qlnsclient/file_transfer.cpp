#include "qlnsclient/file_transfer.h"

#include "basekit/basekit.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32_codes.h"
#include "qlnsclient/messages.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

namespace qlnsclient {

namespace {

// Pieces in which chunks are read and written, so that a chunk size that the server announces
// costs memory only as its bytes arrive.
constexpr std::size_t Piece = 64 * 1024;
constexpr std::size_t UploadPiece = 1024;
constexpr std::size_t MaxReceivedName = 255;
constexpr std::uint32_t CrcStart = 0xFFFFFFFF;

std::uint32_t CrcUpdate(std::uint32_t crc, platform::ByteView bytes)
{
    CRC32_Update(bytes.data(), static_cast<std::int32_t>(bytes.size()), &crc);
    return crc;
}

int Win32CodeOf(const platform::Error& error)
{
    return platform::Win32CodeFromErrno(error.Code());
}

std::array<std::uint8_t, 4> Le32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::array<std::uint8_t, 8> Le64(std::uint64_t value)
{
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

std::uint64_t ToTicks(platform::TimePoint time)
{
    return platform::ToFileTime(time).ticks;
}

// A name that the server chose must stay inside the folder that the caller gave.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.size() <= MaxReceivedName &&
           name.find_first_of("/\\") == std::string_view::npos &&
           !platform::DriveLetterOf(name).has_value();
}

} // namespace

platform::File OpenForReading(const std::string& path)
{
    try {
        return platform::File(path, platform::OpenMode::Read, platform::Share::Read);
    } catch (const platform::Error& error) {
        ThrowFileMessage(msg::CannotOpenFile, Win32CodeOf(error));
    }
}

ReadFunction FileReader(platform::File& file)
{
    return [&file](platform::ByteSpan buffer) {
        try {
            return file.Read(buffer);
        } catch (const platform::Error& error) {
            ThrowFileMessage(msg::FileReadError, Win32CodeOf(error));
        }
    };
}

void WriteTimeHalves(QlnsValueStream& stream, std::uint64_t ticks)
{
    stream.WriteInt32(static_cast<std::int32_t>(ticks & 0xFFFFFFFF));
    stream.WriteInt32(static_cast<std::int32_t>(ticks >> 32));
}

std::uint64_t ReadTime(QlnsReplyReader& reply)
{
    const auto low = static_cast<std::uint32_t>(reply.ReadInt32());
    const auto high = static_cast<std::uint32_t>(reply.ReadInt32());
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

std::int32_t SizeField(std::uint64_t size)
{
    // The field holds 32 bits; a larger file would go out cut and look whole.
    if (size > static_cast<std::uint64_t>(INT32_MAX))
        ThrowFileMessage(msg::FileReadError, platform::win32::FileTooLarge);
    return static_cast<std::int32_t>(size);
}

std::string BaseNameOf(std::string_view path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::uint64_t StreamLength(std::int32_t chunk, std::uint64_t size)
{
    const auto c = static_cast<std::uint64_t>(std::max(chunk, 1));
    return size + 4 * ((size + c - 1) / c);
}

std::uint64_t FileTransferLength(std::string_view name, std::int32_t chunk, std::uint64_t size)
{
    const std::size_t nameLength = platform::ToWindows1252(BaseNameOf(name)).size();
    return nameLength + 36 + StreamLength(chunk, size);
}

std::uint64_t FileTransferLength(const std::string& path, std::int32_t chunk)
{
    const auto info = platform::GetFileInfo(path);
    if (!info || info->isFolder)
        ThrowWin32(platform::win32::FileNotFound);
    return FileTransferLength(path, chunk, info->size);
}

FileTimes TimesOf(const std::string& path)
{
    struct stat status {};
    const std::string native = platform::ResolvePath(path);
    FileTimes times;
    if (const auto info = platform::GetFileInfo(path)) {
        times.created = ToTicks(info->created);
        times.written = ToTicks(info->modified);
        times.accessed = times.written;
    }
    if (::stat(native.c_str(), &status) == 0) {
        const auto since = std::chrono::seconds(status.st_atim.tv_sec) +
                           std::chrono::nanoseconds(status.st_atim.tv_nsec);
        times.accessed =
            ToTicks(platform::TimePoint(std::chrono::duration_cast<platform::TimeUnits>(since)));
    }
    return times;
}

void SendFileData(QlnsValueStream& stream, std::int32_t chunk, std::uint64_t size,
                  const ReadFunction& read, const ProgressCallback& progress)
{
    if (chunk < 1)
        ThrowComFailure(platform::E_INVALIDARG);
    platform::Bytes buffer(std::min<std::uint64_t>(static_cast<std::uint64_t>(chunk), size));
    for (std::uint64_t done = 0; done < size;) {
        if (progress)
            progress(done, size);
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, size - done));
        const platform::ByteSpan piece(buffer.data(), n);
        for (std::size_t got = 0; got < n;) {
            const std::size_t more = read(piece.subspan(got));
            if (more == 0)
                ThrowFileMessage(msg::FileReadError, platform::win32::EndOfFile);
            got += more;
        }
        stream.WriteStreamed(piece);
        stream.WriteStreamed(Le32(~CrcUpdate(CrcStart, piece)));
        done += n;
    }
    if (progress)
        progress(size, size);
}

void ReceiveFileData(QlnsReplyReader& reply, std::int32_t chunk, std::int64_t size,
                     const WriteFunction& write, const ProgressCallback& progress)
{
    if (size < 0 || (size > 0 && chunk < 1))
        ThrowMessage(msg::InvalidData);
    const auto total = static_cast<std::uint64_t>(size);
    platform::Bytes buffer(
        std::min<std::uint64_t>({Piece, total, static_cast<std::uint64_t>(std::max(chunk, 1))}));
    for (std::uint64_t done = 0; done < total;) {
        if (progress)
            progress(done, total);
        const std::uint64_t n =
            std::min<std::uint64_t>(static_cast<std::uint64_t>(chunk), total - done);
        std::uint32_t crc = CrcStart;
        for (std::uint64_t got = 0; got < n;) {
            const platform::ByteSpan piece(
                buffer.data(),
                static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), n - got)));
            reply.ReadRaw(piece);
            crc = CrcUpdate(crc, piece);
            write(piece);
            got += piece.size();
        }
        std::uint8_t sent[4];
        reply.ReadRaw(sent);
        if (platform::ByteReader(sent).U32() != ~crc)
            ThrowMessage(msg::CrcFailed);
        done += n;
    }
    if (progress)
        progress(total, total);
}

void SendWholeFile(QlnsValueStream& stream, const std::string& path, std::int32_t chunk,
                   const ProgressCallback& progress)
{
    platform::File file = OpenForReading(path);
    const std::uint64_t size = file.Size();
    const FileTimes times = TimesOf(path);
    stream.WriteString(BaseNameOf(path));
    WriteTimeHalves(stream, times.created);
    WriteTimeHalves(stream, times.written);
    stream.WriteInt32(SizeField(size));
    stream.WriteInt32(chunk);
    stream.FlushBody();
    SendFileData(stream, chunk, size, FileReader(file), progress);
}

ReceivedFile::ReceivedFile(const std::string& path, std::uint64_t writtenTime)
    : writtenTime_(writtenTime)
{
    try {
        writer_ = std::make_unique<platform::AtomicFileWriter>(path);
    } catch (const platform::Error& error) {
        ThrowFileMessage(msg::CannotCreateFile, Win32CodeOf(error));
    }
}

void ReceivedFile::Write(platform::ByteView bytes)
{
    try {
        writer_->Write(bytes);
        // A large file starts for the disk as it arrives, so that the flush before it takes its
        // name does not wait for all of it.
        if (writer_->Size() - writtenBack_ >= WritebackStep) {
            writer_->Temporary().StartWriteback(writtenBack_, writer_->Size() - writtenBack_);
            writtenBack_ = writer_->Size();
        }
    } catch (const platform::Error& error) {
        ThrowFileMessage(msg::FileWriteError, Win32CodeOf(error));
    }
}

void ReceivedFile::Commit()
{
    try {
        writer_->Commit();
        if (const auto time = platform::FromFileTime({writtenTime_}); time && writtenTime_ != 0)
            platform::SetModifiedTime(writer_->Path(), *time);
    } catch (const platform::Error& error) {
        ThrowFileMessage(msg::FileMoveError, Win32CodeOf(error));
    }
}

ReceivedFile ReceiveWholeFile(QlnsReplyReader& reply, const std::string& folder,
                              const std::string& givenName, const ProgressCallback& progress)
{
    const std::string sentName = reply.ReadString();
    static_cast<void>(ReadTime(reply)); // a file's creation time cannot be set here
    const std::uint64_t written = ReadTime(reply);
    const std::int32_t size = reply.ReadInt32();
    const std::int32_t chunk = reply.ReadInt32();
    if (folder.empty())
        ThrowWin32(platform::win32::InvalidName);

    std::string target;
    if (!givenName.empty()) {
        target = platform::JoinPath(folder, givenName);
    } else {
        std::optional<std::string> joined;
        if (IsPlainName(sentName))
            joined = platform::SafeJoin(folder, sentName);
        if (!joined)
            ThrowMessage(msg::InvalidData);
        target = *joined;
    }
    ReceivedFile file(target, written);
    ReceiveFileData(
        reply, chunk, size, [&](platform::ByteView bytes) { file.Write(bytes); }, progress);
    return file;
}

std::string ChunkedUpload(QlnsValueStream& stream, const std::string& path, std::int32_t chunk,
                          const ProgressCallback& progress)
{
    platform::File file = OpenForReading(path);
    const ReadFunction read = FileReader(file);
    std::uint64_t size = 0;
    try {
        size = file.Size();
    } catch (const platform::Error& error) {
        ThrowFileMessage(msg::FileSeekError, Win32CodeOf(error));
    }
    const FileTimes times = TimesOf(path);

    stream.OpenPostRequest();
    stream.ResetRepeatCount();
    stream.Call([&](QlnsValueStream& s) { s.WriteString("ChunkedRequestStart"); });
    const std::string uploadId = stream.ReadString();
    stream.ReadClosingInt32();

    try {
        // The whole file's checksum counts each part once, however often a part is sent.
        std::uint32_t fileCrc = CrcStart;
        std::array<std::uint8_t, UploadPiece> piece{};
        for (std::uint64_t offset = 0; offset < size;) {
            const auto n = static_cast<std::int32_t>(std::min<std::uint64_t>(chunk, size - offset));
            std::uint32_t crcBeforePart = fileCrc;
            stream.OpenPostRequest();
            stream.ResetRepeatCount();
            stream.CallStreamed([&](QlnsValueStream& s) {
                try {
                    file.Seek(offset);
                } catch (const platform::Error& error) {
                    ThrowFileMessage(msg::FileSeekError, Win32CodeOf(error));
                }
                fileCrc = crcBeforePart;
                s.WriteString("ChunkedRequestContinue");
                s.WriteString(uploadId);
                s.WriteBytes(Le64(offset));
                s.WriteInt32(n);
                s.SetStreamedLength(static_cast<std::uint64_t>(n) + 4);
                s.SendRequest();
                std::uint32_t partCrc = CrcStart;
                for (std::int32_t sent = 0; sent < n;) {
                    const auto want =
                        static_cast<std::size_t>(std::min<std::int32_t>(UploadPiece, n - sent));
                    const std::size_t got = read({piece.data(), want});
                    if (got != want)
                        ThrowFileMessage(msg::FileReadError, platform::win32::GeneralFailure);
                    const platform::ByteView bytes(piece.data(), got);
                    partCrc = CrcUpdate(partCrc, bytes);
                    fileCrc = CrcUpdate(fileCrc, bytes);
                    s.WriteStreamed(bytes);
                    sent += static_cast<std::int32_t>(got);
                    if (progress)
                        progress(offset + static_cast<std::uint64_t>(sent), size);
                }
                s.WriteStreamed(Le32(~partCrc));
                s.EndRequest();
            });
            stream.ReadClosingInt32();
            offset += static_cast<std::uint64_t>(n);
        }

        stream.OpenPostRequest();
        stream.ResetRepeatCount();
        stream.Call([&](QlnsValueStream& s) {
            s.WriteString("ChunkedRequestEnd");
            s.WriteString(uploadId);
            s.WriteBytes(Le64(size));
            s.WriteBytes(Le64(times.created));
            s.WriteBytes(Le64(times.accessed));
            s.WriteBytes(Le64(times.written));
            s.WriteBytes(Le32(~fileCrc));
        });
        stream.ReadClosingInt32();
    } catch (...) {
        AbortUploadAndRethrow(stream, uploadId);
    }
    return uploadId;
}

void ChunkedUploadAbort(QlnsValueStream& stream, const std::string& uploadId)
{
    stream.OpenPostRequest();
    stream.ResetRepeatCount();
    stream.Call([&](QlnsValueStream& s) {
        s.WriteString("ChunkedRequestAbort");
        s.WriteString(uploadId);
    });
    stream.ReadClosingInt32();
}

void AbortUploadAndRethrow(QlnsValueStream& stream, const std::string& uploadId)
{
    const std::exception_ptr original = std::current_exception();
    try {
        ChunkedUploadAbort(stream, uploadId);
    } catch (const cmnlib::exception& abortFailure) {
        try {
            std::rethrow_exception(original);
        } catch (cmnlib::exception& failure) {
            failure.Append(abortFailure);
            throw;
        }
    } catch (...) {
        // The original failure is the one to report.
    }
    std::rethrow_exception(original);
}

} // namespace qlnsclient
