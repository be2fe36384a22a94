// Files inside request and reply bodies: chunks of data, each followed by the complemented CRC-32
// of that chunk; and uploads in separate parts, so that a broken connection repeats only one part.
#pragma once

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "qlnsclient/reply_reader.h"
#include "qlnsclient/value_stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qlnsclient {

/// Told the bytes done and the bytes in all; throws to stop the transfer.
using ProgressCallback = std::function<void(std::uint64_t done, std::uint64_t total)>;
/// Fills as much of the buffer as it can and says how much; fewer bytes only at the end.
using ReadFunction = std::function<std::size_t(platform::ByteSpan)>;
using WriteFunction = std::function<void(platform::ByteView)>;

inline constexpr std::int32_t UploadChunkSize = 8176;
inline constexpr std::int32_t StreamChunkSize = 8192;

/// Opens a file to send; a failure is message 0xC0021000.
platform::File OpenForReading(const std::string& path);
/// Reads from a file opened to send; a failure is message 0xC0021002.
ReadFunction FileReader(platform::File& file);
/// A file time sent as two int32 fields, the low half first.
void WriteTimeHalves(QlnsValueStream& stream, std::uint64_t ticks);
/// A file time received as two int32 fields.
std::uint64_t ReadTime(QlnsReplyReader& reply);
/// A file size for a 32-bit field; a larger file is refused rather than sent cut.
std::int32_t SizeField(std::uint64_t size);

/// The text after the last slash or backslash.
std::string BaseNameOf(std::string_view path);

/// size + 4 × ceil(size / chunk): the bytes of a bare file stream.
std::uint64_t StreamLength(std::int32_t chunk, std::uint64_t size);
/// The bytes that SendWholeFile writes for a file of that name and size.
std::uint64_t FileTransferLength(std::string_view name, std::int32_t chunk, std::uint64_t size);
/// The same for a file on disk.
std::uint64_t FileTransferLength(const std::string& path, std::int32_t chunk);

/// A file's times as the service counts them: 100-ns units since 1601.
struct FileTimes {
    std::uint64_t created = 0;
    std::uint64_t accessed = 0;
    std::uint64_t written = 0;
};
FileTimes TimesOf(const std::string& path);

/// Sends `size` bytes from `read` in chunks after SendRequest. A short read fails with 0xC0021002.
void SendFileData(QlnsValueStream& stream, std::int32_t chunk, std::uint64_t size,
                  const ReadFunction& read, const ProgressCallback& progress);
/// Receives `size` bytes in chunks, checking each chunk's CRC-32 before the next.
void ReceiveFileData(QlnsReplyReader& reply, std::int32_t chunk, std::int64_t size,
                     const WriteFunction& write, const ProgressCallback& progress);
/// A file header and stream, from the file at `path`.
void SendWholeFile(QlnsValueStream& stream, const std::string& path, std::int32_t chunk,
                   const ProgressCallback& progress);

/// A file being received: it appears whole at its path on Commit, with its time of last writing,
/// and until then an existing file of that name stays as it was.
class ReceivedFile {
public:
    explicit ReceivedFile(const std::string& path, std::uint64_t writtenTime = 0);
    void Write(platform::ByteView bytes);
    void SetWrittenTime(std::uint64_t ticks) { writtenTime_ = ticks; }
    void Commit();
    const std::string& Path() const { return writer_->Path(); }

private:
    static constexpr std::uint64_t WritebackStep = 4 * 1024 * 1024;

    std::unique_ptr<platform::AtomicFileWriter> writer_;
    std::uint64_t writtenTime_;
    std::uint64_t writtenBack_ = 0;
};

/// Reads a file header and stream for `folder`, under `givenName` when it is not empty, else
/// under the name that the server sends, which must be a plain name. The caller commits the file
/// once the rest of the reply has checked.
ReceivedFile ReceiveWholeFile(QlnsReplyReader& reply, const std::string& folder,
                              const std::string& givenName, const ProgressCallback& progress);

/// Uploads the file in parts; gives the upload's identifier. A failure aborts the upload on the
/// service and reports the failure first, any failure of the abort after it.
std::string ChunkedUpload(QlnsValueStream& stream, const std::string& path, std::int32_t chunk,
                          const ProgressCallback& progress);
void ChunkedUploadAbort(QlnsValueStream& stream, const std::string& uploadId);
/// Inside a catch: aborts the upload, then rethrows the failure with the abort's behind it.
[[noreturn]] void AbortUploadAndRethrow(QlnsValueStream& stream, const std::string& uploadId);

} // namespace qlnsclient
