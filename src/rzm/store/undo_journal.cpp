#include "rzm/store/undo_journal.h"

#include "basekit/checksums.h"
#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/files.h"

#include <fmt/format.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace rzm {

namespace {

constexpr std::string_view JournalMagic{"RZMUNDO\0", 8};
constexpr std::size_t JournalHeadSize = 36;
constexpr std::size_t RecordHeadSize = 12;
/// Records are read whole at recovery, so none is longer.
constexpr std::uint64_t LargestRecord = 1 << 20;
/// Folder listings leave out names with this start.
constexpr std::string_view HiddenPrefix = platform::UnfinishedPrefix;
constexpr std::string_view JournalSuffix = ".undo";
constexpr std::size_t LongestName = 255;
constexpr std::size_t KeptNamePart = 200;

struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;
};

/// When the file came to be, in nanoseconds; nullopt where the file system does not keep it.
std::optional<std::int64_t> BirthOf(const platform::File& file)
{
    struct statx status {};
    if (::statx(file.NativeHandle(), "", AT_EMPTY_PATH, STATX_BTIME, &status) != 0 ||
        !(status.stx_mask & STATX_BTIME))
        return std::nullopt;
    return static_cast<std::int64_t>(status.stx_btime.tv_sec) * 1'000'000'000 +
           status.stx_btime.tv_nsec;
}

Identity IdentityOf(const platform::File& file)
{
    struct stat status {};
    if (::fstat(file.NativeHandle(), &status) != 0)
        throw platform::SystemError("examine", file.Path(), errno);
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint32_t>(status.st_mode & 0777)};
}

platform::Bytes EncodeHead(std::uint64_t originalSize, const Identity& identity)
{
    platform::ByteWriter head;
    head.Put(JournalMagic).U64(originalSize).U64(identity.device).U64(identity.inode);
    head.U32(basekit::Crc32(head.View()));
    return head.Release();
}

std::uint32_t RecordCrc(platform::ByteView head, platform::ByteView kept)
{
    return ~basekit::AdvanceCrc32(basekit::AdvanceCrc32(~0u, head), kept);
}

std::string ParentFolder(const std::string& path)
{
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

} // namespace

std::string UndoJournal::PathFor(const std::string& document)
{
    // By the file's own name, so that every way of naming the document finds the same journal.
    std::error_code error;
    std::filesystem::path path = std::filesystem::canonical(document, error);
    if (error)
        path = std::filesystem::absolute(document, error);
    const std::string name = path.filename().string();
    std::string journal = std::string(HiddenPrefix) + name + std::string(JournalSuffix);
    if (journal.size() > LongestName)
        journal = fmt::format("{}{}-{:08x}{}", HiddenPrefix, name.substr(0, KeptNamePart),
                              basekit::Crc32(platform::AsBytes(name)), JournalSuffix);
    return (path.parent_path() / journal).string();
}

bool UndoJournal::ExistsFor(const std::string& document)
{
    return platform::FileExists(PathFor(document));
}

std::optional<std::string> UndoJournal::Find(const platform::File& document)
{
    const std::string own = PathFor(document.Path());
    if (platform::FileExists(own))
        return own;
    struct stat status {};
    if (::fstat(document.NativeHandle(), &status) != 0 || status.st_nlink < 2)
        return std::nullopt;
    // A file of several names may have been written under another of them in this folder.
    try {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(own).parent_path())) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(HiddenPrefix) || !name.ends_with(JournalSuffix) ||
                !entry.is_regular_file())
                continue;
            const auto journal =
                platform::File::TryOpen(entry.path().string(), platform::OpenMode::Read);
            platform::Bytes head(JournalHeadSize);
            if (!journal || journal->ReadAt(0, head) != head.size())
                continue;
            platform::ByteReader reader(head, JournalMagic.size() + 8);
            const std::uint64_t device = reader.U64();
            if (device == static_cast<std::uint64_t>(status.st_dev) &&
                reader.U64() == static_cast<std::uint64_t>(status.st_ino))
                return entry.path().string();
        }
    } catch (const std::filesystem::filesystem_error&) {
    }
    return std::nullopt;
}

bool UndoJournal::Recover(platform::File& document)
{
    const std::optional<std::string> found = Find(document);
    if (!found)
        return true;
    const std::string& path = *found;
    std::optional<platform::File> journal;
    try {
        // Its writer holds it locked while the session lasts.
        journal.emplace(path, platform::OpenMode::Read, platform::Share::None);
    } catch (const platform::SystemError& error) {
        if (error.Code() == ENOENT)
            return true;
        if (error.Code() == EBUSY)
            return false;
        throw;
    }
    PutBack(*journal, path, document);
    return true;
}

void UndoJournal::PutBack(const platform::File& journal, const std::string& path,
                          platform::File& document)
{
    // Removed while still locked, so that nobody takes it up in between.
    const auto removeJournal = [&] {
        if (!platform::RemoveFile(path))
            throw platform::SystemError("remove", path, EACCES);
        platform::SyncFolder(ParentFolder(path));
    };

    platform::Bytes head(JournalHeadSize);
    if (journal.ReadAt(0, head) != head.size()) {
        // Torn while it began: the document was not changed yet.
        removeJournal();
        return;
    }
    const bool sound =
        std::equal(JournalMagic.begin(), JournalMagic.end(), head.begin()) &&
        basekit::Crc32(platform::ByteView(head).first(32)) == platform::ByteReader(head, 32).U32();
    platform::ByteReader reader(head, JournalMagic.size());
    const std::uint64_t originalSize = reader.U64();
    const std::uint64_t device = reader.U64();
    const std::uint64_t inode = reader.U64();
    const Identity identity = IdentityOf(document);
    // A writer's journal is always younger than its document. One that is older was left by a
    // file since deleted, whose inode number the file system has given to this one.
    const auto journalBorn = BirthOf(journal);
    const auto documentBorn = BirthOf(document);
    const bool younger = !journalBorn || !documentBorn || *documentBorn <= *journalBorn;
    if (!sound || identity.device != device || identity.inode != inode || !younger) {
        // Begun and not finished, or left by a file that has since been replaced under this name.
        removeJournal();
        return;
    }

    std::uint64_t at = JournalHeadSize;
    for (;;) {
        platform::Bytes recordHead(RecordHeadSize);
        if (journal.ReadAt(at, recordHead) != recordHead.size())
            break;
        platform::ByteReader fields(recordHead);
        const std::uint64_t offset = fields.U64();
        const std::uint32_t length = fields.U32();
        if (length == 0 || length > LargestRecord || offset > originalSize ||
            length > originalSize - offset)
            break;
        platform::Bytes bytes(length + 4);
        if (journal.ReadAt(at + RecordHeadSize, bytes) != bytes.size())
            break;
        const platform::ByteView kept = platform::ByteView(bytes).first(length);
        const std::uint32_t crc = platform::ByteReader(bytes, length).U32();
        if (RecordCrc(recordHead, kept) != crc)
            break;
        document.WriteAt(offset, kept);
        at += RecordHeadSize + bytes.size();
    }
    document.Resize(originalSize);
    document.Sync();
    removeJournal();
}

void UndoJournal::Start(const platform::File& document)
{
    path_ = PathFor(document.Path());
    originalSize_ = document.Size();
    const Identity identity = IdentityOf(document);
    // Never one that is there already: the open put back and removed any that a writer left,
    // and a name that has since appeared, or leads elsewhere, is not the journal's to take.
    platform::File journal(path_, platform::OpenMode::CreateNew, platform::Share::None);
    try {
        // It holds the document's bytes: nobody may read it who may not read the document.
        if (::fchmod(journal.NativeHandle(), identity.mode) != 0)
            throw platform::SystemError("protect", path_, errno);
        journal.Write(EncodeHead(originalSize_, identity));
        journal.Sync();
        platform::SyncFolder(ParentFolder(path_));
    } catch (...) {
        journal = {};
        platform::RemoveFile(path_);
        throw;
    }
    journal_ = std::move(journal);
}

void UndoJournal::Keep(platform::File& document, std::uint64_t from, std::uint64_t to)
{
    if (!journal_)
        Start(document);
    to = std::min(to, originalSize_);
    if (from >= to)
        return;
    // The parts of [from, to) that no record holds yet.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> gaps;
    std::uint64_t at = from;
    auto next = kept_.upper_bound(at);
    if (next != kept_.begin())
        at = std::max(at, std::prev(next)->second);
    for (; at < to; ++next) {
        const std::uint64_t gapEnd = next == kept_.end() ? to : std::min(to, next->first);
        if (at < gapEnd)
            gaps.emplace_back(at, gapEnd);
        if (next == kept_.end())
            break;
        at = std::max(at, next->second);
    }
    for (const auto& [start, end] : gaps)
        KeepRange(document, start, end);
    if (!gaps.empty())
        journal_->Sync();
}

void UndoJournal::KeepRange(const platform::File& document, std::uint64_t from, std::uint64_t to)
{
    const std::uint64_t journalSize = journal_->Size();
    try {
        for (std::uint64_t at = from; at < to;) {
            const auto length = static_cast<std::uint32_t>(std::min(LargestRecord, to - at));
            platform::ByteWriter head;
            head.U64(at).U32(length);
            platform::Bytes kept(length);
            if (document.ReadAt(at, kept) != length)
                throw platform::SystemError("read", document.Path(), EIO);
            platform::ByteWriter record(head.Release());
            record.Seek(RecordHeadSize).Put(kept);
            record.U32(RecordCrc(platform::ByteView(record.View()).first(RecordHeadSize), kept));
            journal_->Write(record.View());
            at += length;
        }
    } catch (...) {
        // A record cut short by a full disk would end the journal's valid part early.
        try {
            journal_->Resize(journalSize);
            journal_->Seek(journalSize);
        } catch (const platform::Error&) {
        }
        throw;
    }
    // Joined with the neighbours it touches.
    std::uint64_t start = from;
    std::uint64_t end = to;
    if (auto after = kept_.lower_bound(from);
        after != kept_.begin() && std::prev(after)->second == from) {
        start = std::prev(after)->first;
        kept_.erase(std::prev(after));
    }
    if (auto after = kept_.find(to); after != kept_.end()) {
        end = after->second;
        kept_.erase(after);
    }
    kept_[start] = end;
}

void UndoJournal::Commit(platform::File& document)
{
    if (!journal_)
        return;
    document.Sync();
    if (!platform::RemoveFile(path_))
        throw platform::SystemError("remove", path_, EACCES);
    journal_.reset();
    platform::SyncFolder(ParentFolder(path_));
    kept_.clear();
}

void UndoJournal::Rollback(platform::File& document)
{
    if (!journal_)
        return;
    PutBack(*journal_, path_, document);
    journal_.reset();
    kept_.clear();
}

} // namespace rzm
