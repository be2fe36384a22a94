// A read-only view of a whole file.
#pragma once

#include "platform/bytes.h"

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

/// The view outlives a delete or a ReplaceFile of its file. Truncating a mapped file would kill
/// the reader, so the view of a large file holds it with Share::Read, and a small file is copied.
class MappedFile {
public:
    MappedFile() = default;
    /// Throws Error. An empty file gives an empty view.
    explicit MappedFile(const std::string& path);
    MappedFile(MappedFile&& other) noexcept
        : bytes_(std::exchange(other.bytes_, {})), mapsFile_(other.mapsFile_)
    {}
    MappedFile& operator=(MappedFile other) noexcept
    {
        std::swap(bytes_, other.bytes_);
        std::swap(mapsFile_, other.mapsFile_);
        return *this;
    }
    ~MappedFile();

    ByteView Data() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

    /// A reader that goes through the file once says how far it has come: the pages before `end`
    /// then leave the process's memory. They stay readable, from the file again.
    void PassedTo(std::size_t end) const;

private:
    ByteSpan bytes_;
    bool mapsFile_ = false;
};

} // namespace platform
