#include "shopfloor/logs/log_file.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "shopfloor/logs/log_codec.h"
#include "shopfloor/settings/working_values.h"
#include "uistrings/accounting.h"
#include "uistrings/common.h"

namespace shopfloor::logs {
namespace {

/// The lock is on the folder, since the file may not exist yet, or be replaced.
platform::FileLock LockLog(const std::string& path)
{
    return platform::FileLock::OnFolder(platform::FolderOf(platform::AbsolutePath(path)));
}

struct LogEnd {
    LogHead head; ///< Counts the records that are really there.
    std::size_t offset = 0;
};

/// Where the next job goes. A writer that was killed may have left a record that it had not yet
/// counted: a whole one is kept, and part of one is written over.
LogEnd FindEnd(const std::string& path)
{
    const platform::MappedFile file(path);
    if (!IsJobLog(file.Data()))
        throw platform::FormatError(msg::NotAJobLog(path));

    platform::ByteReader in(file.Data());
    LogEnd end{ReadHead(in), in.Position()};
    const std::uint32_t counted = std::exchange(end.head.jobCount, 0);
    try {
        while (!in.AtEnd()) {
            SkipJob(in);
            end.offset = in.Position();
            ++end.head.jobCount;
        }
    } catch (const platform::FormatError&) {
        if (end.head.jobCount < counted)
            throw platform::FormatError(fmt::format("The job log {} is damaged.", path));
    }
    return end;
}

} // namespace

LogFile::Added LogFile::AddJob(const std::string& path, const LogJobHeader& job)
{
    const platform::Bytes record = Encode(job);
    const platform::FileLock lock = LockLog(path);
    if (!platform::FileExists(path)) {
        platform::AtomicFileWriter file(path);
        file.Write(Encode(LogHead{.jobCount = 1}));
        file.Write(record);
        file.CommitNew();
        return Added::ToNewFile;
    }

    auto [head, offset] = FindEnd(path);
    platform::File file(path, platform::OpenMode::Update);
    file.Resize(offset);
    file.WriteAt(offset, record);
    file.Sync();
    ++head.jobCount;
    file.WriteAt(0, Encode(head));
    file.Sync();
    return Added::ToExistingFile;
}

LogFile LogFile::Load(const std::string& path)
{
    platform::Bytes bytes;
    try {
        const platform::FileLock lock = LockLog(path);
        bytes = platform::ReadFile(path);
    } catch (const platform::Error&) {
        platform::LogCurrentFailure();
    }
    return Parse(bytes, path);
}

LogFile LogFile::Parse(platform::ByteView bytes, const std::string& name)
{
    LogFile log;
    if (!IsJobLog(bytes)) {
        platform::Tell(msg::NotAJobLog(name));
        return log;
    }
    log.valid = true;
    try {
        platform::ByteReader in(bytes);
        const LogHead head = ReadHead(in);
        log.headerBlock = head.headerBlock;
        while (log.jobs.size() < head.jobCount)
            log.jobs.push_back(ReadJob(in));
    } catch (const platform::FormatError&) {
        platform::Tell(msg::CannotOpenFile(name));
    }
    return log;
}

bool LogFile::Save(const std::string& path, const LogValues& settings) const
{
    if (!settings.Logging || settings.OdbcLogging)
        return false;
    const platform::FileLock lock = LockLog(path);
    platform::AtomicFileWriter file(path);
    file.Write(Encode(LogHead{headerBlock, static_cast<std::uint32_t>(jobs.size())}));
    for (const LogJobHeader& job : jobs)
        file.Write(Encode(job));
    file.Commit();
    return true;
}

} // namespace shopfloor::logs
