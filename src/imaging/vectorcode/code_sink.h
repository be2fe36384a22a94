// Where a vector-code stream goes while it is written: into memory, or into a file that appears
// only once the stream is whole.
#pragma once

#include "platform/bytes.h"
#include "platform/file.h"

#include <cstdint>
#include <string>
#include <utility>

namespace imaging {

/// Takes a stream's bytes in order, and its head once more at the end, when the header's counts
/// and extents are known.
class CodeSink {
public:
    virtual ~CodeSink() = default;

    virtual void Write(platform::ByteView bytes) = 0;
    /// Overwrites bytes that were written before.
    virtual void WriteAt(std::uint64_t offset, platform::ByteView bytes) = 0;
};

class CodeInMemory final : public CodeSink {
public:
    void Write(platform::ByteView bytes) override;
    void WriteAt(std::uint64_t offset, platform::ByteView bytes) override;

    /// Gives the stream away and starts an empty one.
    platform::Bytes Take() { return std::exchange(bytes_, {}); }

private:
    platform::Bytes bytes_;
};

/// A stream written straight to its file, which has no name until Commit: a writer that fails or
/// is killed leaves nothing, and a file that was there stays as it was.
class CodeFile final : public CodeSink {
public:
    explicit CodeFile(const std::string& path) : file_(path) {}

    void Write(platform::ByteView bytes) override;
    void WriteAt(std::uint64_t offset, platform::ByteView bytes) override
    {
        file_.WriteAt(offset, bytes);
    }
    /// The file takes its name, whole and on the disk.
    void Commit() { file_.Commit(); }

private:
    /// What is written goes on to the disk in steps of this, so that Commit waits only for the
    /// last.
    static constexpr std::uint64_t WritebackStep = std::uint64_t{4} << 20;

    platform::AtomicFileWriter file_;
    std::uint64_t writebackStarted_ = 0;
};

} // namespace imaging
