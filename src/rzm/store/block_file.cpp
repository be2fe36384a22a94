#include "rzm/store/block_file.h"

#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <vector>

namespace rzm {

namespace {

[[noreturn]] void Fail(platform::HRESULT code, const platform::Error& cause)
{
    throw StoreError(code, cause.what());
}

platform::HRESULT CodeOf(const platform::Error& error)
{
    return error.Code() == ENOSPC || error.Code() == EFBIG ? Status::DiskFull : Status::IoError;
}

} // namespace

std::optional<BlockFile> BlockFile::Open(const std::string& path, Access access,
                                         OpenAttempts attempts)
{
    const bool write = access == Access::Write;
    for (int attempt = 1;; ++attempt) {
        try {
            platform::File file(path,
                                write ? platform::OpenMode::OpenAlways : platform::OpenMode::Read,
                                write ? platform::Share::None : platform::Share::Read);
            // A journal beside a file that nobody writes is one that a writer left behind.
            if (!UndoJournal::Find(file))
                return BlockFile(std::move(file), access);
            if (write) {
                UndoJournal::Recover(file);
                return BlockFile(std::move(file), access);
            }
            file.Close();
            platform::File repair(path, platform::OpenMode::Update, platform::Share::None);
            const bool cleared = UndoJournal::Recover(repair);
            repair.Close();
            if (!cleared) // the journal of another file's live writer
                return BlockFile(
                    platform::File(path, platform::OpenMode::Read, platform::Share::Read), access);
            continue;
        } catch (const platform::SystemError& error) {
            if (error.Code() != EBUSY)
                Fail(CodeOf(error), error);
            if (attempt >= attempts.count)
                return std::nullopt;
        } catch (const platform::Error& error) {
            Fail(Status::IoError, error);
        }
        std::this_thread::sleep_for(attempts.interval);
    }
}

BlockFile::~BlockFile()
{
    if (!journal_.Started() || !file_.IsOpen())
        return;
    try {
        journal_.Rollback(file_);
    } catch (const platform::Error&) {
        // The journal stays, and the next opener puts the file back.
    }
}

std::uint64_t BlockFile::Size() const
{
    try {
        return file_.Size();
    } catch (const platform::Error& error) {
        Fail(Status::IoError, error);
    }
}

void BlockFile::ReadAt(std::uint64_t offset, platform::ByteSpan buffer) const
{
    std::size_t got = 0;
    try {
        got = file_.ReadAt(offset, buffer);
    } catch (const platform::Error& error) {
        Fail(Status::IoError, error);
    }
    if (got != buffer.size())
        throw StoreError(Status::IoError, "The layered document " + Path() + " ends too early.");
}

platform::Bytes BlockFile::ReadAt(std::uint64_t offset, std::size_t count) const
{
    platform::Bytes bytes(count);
    ReadAt(offset, bytes);
    return bytes;
}

void BlockFile::WriteAt(std::uint64_t offset, platform::ByteView bytes)
{
    WillChange(offset, offset + bytes.size());
    try {
        file_.WriteAt(offset, bytes);
    } catch (const platform::Error& error) {
        Fail(CodeOf(error), error);
    }
}

// Growing claims the disk space at once, so that a full disk shows before anything is moved.
void BlockFile::Resize(std::uint64_t size)
{
    const std::uint64_t before = Size();
    WillChange(std::min(size, before), before);
    if (size > before) {
        const int result = ::posix_fallocate(file_.NativeHandle(), static_cast<off_t>(before),
                                             static_cast<off_t>(size - before));
        if (result == ENOSPC || result == EFBIG)
            throw StoreError(Status::DiskFull, "The disk holding " + Path() + " is full.");
        if (result == 0)
            return;
    }
    try {
        file_.Resize(size);
    } catch (const platform::Error& error) {
        Fail(Status::DiskFull, error);
    }
}

void BlockFile::FileMove(std::uint64_t destination, std::uint64_t source)
{
    const std::uint64_t size = Size();
    if (destination == source || source > size)
        return;
    const std::uint64_t length = size - source;
    WillChange(destination, std::max(size, destination + length));
    if (destination > source)
        Resize(destination + length);
    std::vector<std::uint8_t> chunk(ChunkSize);
    if (destination < source) {
        for (std::uint64_t done = 0; done < length;) {
            const std::size_t count =
                static_cast<std::size_t>(std::min<std::uint64_t>(ChunkSize, length - done));
            const platform::ByteSpan part(chunk.data(), count);
            ReadAt(source + done, part);
            WriteAt(destination + done, part);
            done += count;
        }
        Resize(destination + length);
    } else {
        // From the end, so that overlapping ranges stay whole.
        for (std::uint64_t left = length; left > 0;) {
            const std::size_t count =
                static_cast<std::size_t>(std::min<std::uint64_t>(ChunkSize, left));
            left -= count;
            const platform::ByteSpan part(chunk.data(), count);
            ReadAt(source + left, part);
            WriteAt(destination + left, part);
        }
    }
}

void BlockFile::WillChange(std::uint64_t from, std::uint64_t to)
{
    if (!Writable())
        throw StoreError(Status::IoError,
                         "The layered document " + Path() + " is open for reading.");
    try {
        journal_.Keep(file_, from, to);
    } catch (const platform::Error& error) {
        Fail(CodeOf(error), error);
    }
}

void BlockFile::End(bool keep)
{
    if (!file_.IsOpen())
        return;
    try {
        if (keep)
            journal_.Commit(file_);
        else
            journal_.Rollback(file_);
        file_.Close();
    } catch (const platform::Error& error) {
        Fail(CodeOf(error), error);
    }
}

} // namespace rzm
