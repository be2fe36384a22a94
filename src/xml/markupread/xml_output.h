// Where a document is written to: a buffer in front of a file or of the caller's callbacks.
#pragma once

#include "platform/export.h"
#include "platform/hresult.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class AtomicFileWriter;
}

namespace markupread {

using platform::HRESULT;
using WriteCallback = std::function<HRESULT(void* handle, std::string_view bytes)>;
using CloseCallback = std::function<HRESULT(void* handle)>;

class SHOPFLOOR_API XmlOutput {
public:
    XmlOutput();
    ~XmlOutput();

    bool IsOpen() const { return file_ || write_; }
    /// Whether an output is open that is not the file `path`.
    bool LeadsElsewhere(const std::string& path) const;

    /// Both first finish an open output. A file takes the place of an existing one only when it is
    /// closed, and only if something was written, no write failed and nothing was dropped.
    HRESULT OpenFile(const std::string& path);
    void OpenCallback(WriteCallback write, void* handle);

    /// Closes the handles of OpenCallback.
    void SetCloseCallback(CloseCallback close) { close_ = std::move(close); }
    void SetBufferSize(std::size_t size, std::size_t margin);
    void AllocateBuffer() { buffer_.reserve(size_); }

    /// A failure is kept for Finish.
    void Put(std::string_view bytes);
    void DiscardBuffer();

    HRESULT Flush();
    /// Drops what has not been flushed; a file that misses bytes so is not put in place (E_ABORT).
    HRESULT Close();
    /// Flushes and closes; gives the first failure since the output was opened.
    HRESULT Finish();

private:
    std::unique_ptr<platform::AtomicFileWriter> file_;
    WriteCallback write_;
    CloseCallback close_;
    void* handle_ = nullptr;

    std::string buffer_;
    std::size_t size_ = 32000;
    std::size_t margin_ = 1000;
    HRESULT firstFailure_ = platform::S_OK;
    bool dropped_ = false; ///< whether bytes meant for the open output were discarded
};

} // namespace markupread
