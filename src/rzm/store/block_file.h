// The open file of a layered document: locked against other openers, read and written at
// offsets, and moved in place when a block grows, shrinks or goes. A writer's changes are one
// session that Close commits; until then the undo journal can put the file back as it was, and
// the next opener does so when the writer never got that far. Failures throw StoreError.
#pragma once

#include "platform/file.h"
#include "rzm/store/status.h"
#include "rzm/store/undo_journal.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace rzm {

/// Every transfer moves at most this many bytes at a time.
inline constexpr std::size_t ChunkSize = 32'768;

/// How often an open is tried while another holds the file.
struct OpenAttempts {
    int count = 10;
    std::chrono::milliseconds interval{500};
};

class BlockFile {
public:
    enum class Access { Read, Write };

    /// A writer holds an exclusive lock and makes the file when missing; readers share theirs.
    /// While another holds it, tries again; gives None after the last attempt, and throws
    /// StoreError on any other failure. A file that a writer left in the middle of a change is
    /// first put back as it was before that writer's session, which needs write access.
    static std::optional<BlockFile> Open(const std::string& path, Access access,
                                         OpenAttempts attempts = {});

    BlockFile(BlockFile&&) noexcept = default;
    BlockFile& operator=(BlockFile&&) noexcept = default;
    /// Without Close, puts back what the session changed.
    ~BlockFile();

    const std::string& Path() const { return file_.Path(); }
    bool Writable() const { return access_ == Access::Write; }

    std::uint64_t Size() const;
    /// Reads exactly `buffer.size()` bytes.
    void ReadAt(std::uint64_t offset, platform::ByteSpan buffer) const;
    platform::Bytes ReadAt(std::uint64_t offset, std::size_t count) const;
    void WriteAt(std::uint64_t offset, platform::ByteView bytes);
    void Resize(std::uint64_t size);
    /// Moves everything from `source` to the end of the file to `destination`, extending the
    /// file first when it grows and cutting it after when it shrinks.
    void FileMove(std::uint64_t destination, std::uint64_t source);
    /// Everything that the coming change writes lies in [from, to): the bytes there that the
    /// file had at the start of the session are kept first, so that the change fails before it
    /// begins when they cannot be. Every write does this for its own range as well.
    void WillChange(std::uint64_t from, std::uint64_t to = UINT64_MAX);
    /// Commits the session's changes, durably, and closes.
    void Close() { End(true); }
    /// Puts back what the session changed, and closes. When that fails, the journal stays and
    /// the next opener puts the file back.
    void Abandon() { End(false); }

private:
    BlockFile(platform::File file, Access access) : file_(std::move(file)), access_(access) {}
    void End(bool keep);

    platform::File file_;
    Access access_;
    UndoJournal journal_;
};

} // namespace rzm
