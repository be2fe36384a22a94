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
    MappedFile(MappedFile&& other) noexcept : bytes_(std::exchange(other.bytes_, {})) {}
    MappedFile& operator=(MappedFile other) noexcept
    {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~MappedFile();

    ByteView Data() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    ByteSpan bytes_;
};

} // namespace platform
