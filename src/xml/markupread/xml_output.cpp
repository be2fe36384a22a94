#include "xml/markupread/xml_output.h"

#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "xml/markupread/file_result.h"

namespace markupread {

using platform::S_OK;

XmlOutput::XmlOutput() = default;

XmlOutput::~XmlOutput()
{
    platform::Guarded([this] { Close(); });
}

bool XmlOutput::LeadsElsewhere(const std::string& path) const
{
    return IsOpen() && !(file_ && platform::SamePath(file_->Path(), path));
}

HRESULT XmlOutput::OpenFile(const std::string& path)
{
    Finish();
    AllocateBuffer();
    return FileResultOf([&] { file_ = std::make_unique<platform::AtomicFileWriter>(path); });
}

void XmlOutput::OpenCallback(WriteCallback write, void* handle)
{
    Finish();
    AllocateBuffer();
    write_ = std::move(write);
    handle_ = handle;
}

void XmlOutput::SetBufferSize(std::size_t size, std::size_t margin)
{
    Flush();
    size_ = std::max<std::size_t>(size, 1);
    margin_ = margin;
}

void XmlOutput::Put(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (size_ - buffer_.size() < std::max<std::size_t>(margin_, 1))
            Flush();
        const std::string_view piece = bytes.substr(0, size_ - buffer_.size());
        buffer_ += piece;
        bytes.remove_prefix(piece.size());
    }
}

void XmlOutput::DiscardBuffer()
{
    dropped_ = dropped_ || (IsOpen() && !buffer_.empty());
    buffer_.clear();
}

HRESULT XmlOutput::Flush()
{
    HRESULT result = S_OK;
    if (file_)
        result = FileResultOf([this] { file_->Write(buffer_); });
    else if (write_ && !buffer_.empty())
        result = write_(handle_, buffer_);
    buffer_.clear();
    if (firstFailure_ == S_OK)
        firstFailure_ = result;
    return result;
}

HRESULT XmlOutput::Close()
{
    DiscardBuffer();
    firstFailure_ = S_OK;
    if (const auto file = std::move(file_)) {
        // A document without its end would replace a whole one.
        if (std::exchange(dropped_, false))
            return platform::E_ABORT;
        return FileResultOf([&] {
            if (file->Size() > 0 || !platform::FileExists(file->Path()))
                file->Commit();
        });
    }
    dropped_ = false;
    const bool wasOpen = static_cast<bool>(std::exchange(write_, nullptr));
    return wasOpen && close_ ? close_(std::exchange(handle_, nullptr)) : S_OK;
}

HRESULT XmlOutput::Finish()
{
    Flush();
    const HRESULT written = firstFailure_;
    const HRESULT closed = Close();
    return written != S_OK ? written : closed;
}

} // namespace markupread
