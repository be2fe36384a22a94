// Block data: the bytes after a block's typed header. Stored as given, or as one zlib stream when
// that is shorter, and enciphered as one RC4 stream when the block is secured.
#pragma once

#include "platform/file.h"
#include "rzm/cipher/rc4.h"
#include "rzm/store/block_file.h"

#include <optional>
#include <string>
#include <variant>

namespace rzm {

/// Where data to be stored comes from: a file, or bytes in memory.
struct DataSource {
    std::string path;
    platform::ByteView bytes;

    bool IsFile() const { return !path.empty(); }
};

/// Data ready to be stored, taken whole from its source before the document is changed, so that
/// a source that cannot be read or compressed changes nothing.
class StagedData {
public:
    /// Throws StoreError when the source cannot be read, or is larger than a block can hold.
    /// Compressed data is staged in `scratchFolder` when it comes from a file.
    static StagedData Prepare(const DataSource& source, bool compress,
                              const std::string& scratchFolder);

    /// The size before compression.
    std::uint32_t DataSize() const { return dataSize_; }
    /// The size in the file.
    std::uint32_t StoredSize() const { return storedSize_; }

    /// Writes the stored bytes at `offset`, enciphered when a cipher is given.
    void WriteTo(BlockFile& file, std::uint64_t offset, Rc4* cipher) const;

private:
    StagedData() = default;

    std::uint32_t dataSize_ = 0;
    std::uint32_t storedSize_ = 0;
    platform::ByteView view_;
    platform::Bytes memory_;
    std::optional<platform::File> file_;
    std::optional<platform::TemporaryPath> scratch_;
};

/// Reads a block's data: inflated when its stored size differs from its data size, deciphered
/// when a cipher is given. Throws StoreError unless exactly `dataSize` bytes come out.
platform::Bytes UncompressChunkToMemory(const BlockFile& file, std::uint64_t offset,
                                        std::uint32_t storedSize, std::uint32_t dataSize,
                                        Rc4* cipher);
/// The same into a new file, which is left only when whole.
void UncompressChunkToFile(const BlockFile& file, std::uint64_t offset, std::uint32_t storedSize,
                           std::uint32_t dataSize, Rc4* cipher, const std::string& path);
/// The stored bytes as they are, deciphered when a cipher is given.
platform::Bytes ExtractChunkToMemory(const BlockFile& file, std::uint64_t offset,
                                     std::uint32_t size, Rc4* cipher);

} // namespace rzm
