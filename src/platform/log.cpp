#include "platform/log.h"

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

constexpr std::uint64_t LargestLog = 4 * 1024 * 1024;

std::string_view NameOf(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: break;
    }
    return "error";
}

std::string FormatLine(LogLevel level, std::string_view text)
{
    const SystemTime now = LocalNow();
    return fmt::format("{}.{:03} {}[{}] {}: {}\n", FormatTime(now, "%Y-%m-%d %H:%M:%S"),
                       now.milliseconds, FileNameOf(ExecutablePath()), CurrentProcessId(),
                       NameOf(level), Join(Tokens(text, "\r\n"), " "));
}

void Append(const std::string& line)
{
    const std::string path = LogPath();
    CreateFolders(FolderOf(path));
    const FileLock lock = FileLock::OnFolder(FolderOf(path));
    if (const auto log = GetFileInfo(path); log && log->size > LargestLog)
        MoveFile(path, path + ".old");
    AppendToFile(path, line);
}

} // namespace

void Log(LogLevel level, std::string_view text) noexcept
{
    const bool tracing = std::getenv("SHOPFLOOR_TRACE") != nullptr;
    if (level == LogLevel::Debug && !tracing)
        return;
    try {
        const std::string line = FormatLine(level, text);
        if (tracing)
            std::fputs(line.c_str(), stderr);
        Append(line);
    } catch (const std::exception&) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

std::string LogPath()
{
    return StationFolder() + "/log/shopfloor.log";
}

} // namespace platform
