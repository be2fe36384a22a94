// Packs files into an archive, or one file into a bare stream.
#pragma once

#include "archpack/observer.h"
#include "archpack/stream_encoder.h"
#include "platform/file.h"

namespace archpack {

/// One run of packing. A file that cannot be packed whole counts as a failure, and the run goes on;
/// a failure of the output throws platform::Error.
class Packer {
public:
    Packer(std::uint32_t level, Observer observer) : level_(level), observer_(std::move(observer))
    {}

    /// Writes and commits the archive, which is complete and readable even after a stop.
    void WriteArchive(platform::AtomicFileWriter& archive, const std::vector<std::string>& paths,
                      const std::string& text1, const std::string& text2);

    /// Packs the file and fills in the entry, which stays unpacked when the file cannot be opened.
    void CompressEntry(const std::string& path, ArchiveEntry& entry,
                       const StreamEncoder::Output& output);

    /// A stop counts as one.
    int Failures() const { return failures_; }

private:
    /// False when it ended early.
    bool CompressBlocks(platform::File& file, const ArchiveEntry& entry, StreamEncoder& encoder);
    void Refuse(ArchiveEntry& entry);

    std::uint32_t level_;
    Observer observer_;
    std::uint64_t allSize_ = 0;
    std::uint64_t earlierSize_ = 0;
    std::uint64_t earlierPacked_ = 0;
    int failures_ = 0;
    bool stopped_ = false;
};

/// The paths of a folder's files, in the order in which they are packed.
std::vector<std::string> FilesToPack(const std::string& folder);

} // namespace archpack
