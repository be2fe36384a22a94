#include "orderforms/debug_log.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/win32_codes.h"

#include <fmt/format.h>

#include <atomic>
#include <ctime>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <new>

namespace orderforms {
namespace {

std::atomic<DbgLog*> traceLog = nullptr;

/// Stands for the module handle of the original lines: where the library is loaded.
std::uint32_t ModuleHandle()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModuleHandle), &info) == 0)
        return 0;
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

std::string LocalTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02} -- ", local.tm_mon + 1, local.tm_mday,
                       local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

} // namespace

DbgLog::DbgLog(const std::string& folder, std::string_view name, std::int64_t sizeLimit)
    : path_(platform::JoinPath(folder, std::string(name) + ".log")), sizeLimit_(sizeLimit)
{
    platform::Guarded([&] { platform::CreateFolders(folder); });
    Print("DbgUtil", __LINE__, fmt::format("<<< Running {} - {:08X} >>>", name, ModuleHandle()));
}

std::string DbgLog::DefaultFolder()
{
    const auto common = platform::Guarded(std::optional<std::string>(), [] {
        return platform::RegistryKey(platform::RegistryRoot::LocalMachine, R"(Software\Quorrel)")
            .ReadString("Common");
    });
    if (common && !common->empty())
        return platform::JoinPath(platform::ResolvePath(*common), "Log");
    return platform::FolderOf(platform::LogPath());
}

void DbgLog::Print(std::string_view sourceFile, int line, std::string_view text)
{
    WriteLine(fmt::format("{}({}) : {:08X} : {}", platform::FileNameOf(sourceFile), line,
                          ModuleHandle(), text));
}

void DbgLog::WriteLine(std::string_view text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    const std::string line = LocalTimeStamp() + std::string(text) + "\r\n";
    const std::lock_guard lock(mutex_);
    platform::Guarded([&] {
        CutToSize();
        platform::AppendToFile(path_, line);
    });
}

// When the file is larger than the limit, its last half-limit bytes become the whole file.
void DbgLog::CutToSize()
{
    if (sizeLimit_ < 0)
        return;
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    if (error || static_cast<std::int64_t>(size) <= sizeLimit_)
        return;
    const std::int64_t kept = sizeLimit_ / 2;
    std::string tail(static_cast<std::size_t>(kept), '\0');
    {
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(size) - kept);
        in.read(tail.data(), kept);
        tail.resize(static_cast<std::size_t>(in.gcount()));
    }
    platform::ReplaceFile(path_, tail);
}

void SetTraceLog(DbgLog* log)
{
    traceLog = log;
}

DbgLog* TraceLog()
{
    return traceLog;
}

platform::HRESULT TraceFailure(platform::HRESULT code, std::string_view sourceFile, int line)
{
    if (DbgLog* log = traceLog)
        log->WriteLine(fmt::format("{}({}) : 0x{:08X}", platform::FileNameOf(sourceFile), line,
                                   static_cast<std::uint32_t>(code)));
    return code;
}

platform::HRESULT CurrentFailureCode() noexcept
{
    try {
        throw;
    } catch (const platform::SystemError& error) {
        return platform::HResultFromWin32(platform::Win32CodeFromErrno(error.Code()));
    } catch (const std::bad_alloc&) {
        return platform::E_OUTOFMEMORY;
    } catch (...) {
        platform::LogCurrentFailure();
        return platform::E_FAIL;
    }
}

} // namespace orderforms
