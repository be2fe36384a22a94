#include "jvx/keyed_semaphore.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/guid.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/win32_codes.h"

#include <fmt/format.h>

#include <mutex>

namespace jvx {
namespace {

constexpr int MaximumCount = 150;

/// The numbers by which the controller's service staff know a line of the log.
struct Check {
    int number;
    int error;
};
constexpr Check NoMutex = {202, 48};
constexpr Check IllegalKey = {217, 851};
constexpr Check OpenFailed = {247, 851};
constexpr Check ClaimFailed = {332, 851};
constexpr Check ReleaseFailed = {373, 851};

void Log(Check check, std::string_view message)
{
    constexpr std::size_t LongestMessage = 127;
    static std::mutex mutex;
    static std::string begun;
    const std::scoped_lock lock(mutex);
    platform::Guarded([&] {
        const std::string path = LogFilePath();
        if (path != begun) {
            platform::CreateFolders(platform::FolderOf(path));
            platform::ReplaceFile(path, fmt::format("JVX.DLL initialized by process with PID {}\n",
                                                    platform::CurrentProcessId()));
            begun = path;
        }
        platform::AppendToFile(path, fmt::format("sem ({}) Error {}: {}\n", check.number,
                                                 check.error, message.substr(0, LongestMessage)));
    });
}

} // namespace

std::string LogFilePath()
{
    const char* folder = nullptr;
    for (const char* variable : {"DBG_LOGDIR", "JVX_LOGDIR", "WUQROOT"})
        folder = folder ? folder : std::getenv(variable);
    return platform::JoinPath(folder ? folder : R"(C:\DAC)",
                              fmt::format("jvx_dll_{}.log", platform::CurrentProcessId()));
}

KeyedSemaphore sem_open(int key, int initialCount)
{
    std::optional<platform::NamedMutex> mutex;
    try {
        const std::scoped_lock lock(mutex.emplace("SEM32/DRELM/SEM_PRIV"));
        if (key == -1)
            Log(IllegalKey, "sem_open() illegal sem_key [Invalid argument]");
        const auto name = key == PrivateSemaphoreKey ? platform::Guid::Generate().ToString()
                                                     : std::to_string(key);
        return platform::NamedSemaphore("SEM32/DRELM/" + name, initialCount, MaximumCount);
    } catch (const platform::Error& error) {
        if (mutex)
            Log(OpenFailed, fmt::format("sem_open() [{}]", error.what()));
        else
            Log(NoMutex, fmt::format("Error {} at line {}",
                                     platform::Win32CodeFromErrno(error.Code()), NoMutex.number));
        return std::nullopt;
    }
}

int sem_claim(KeyedSemaphore& semaphore, ClaimMode mode)
{
    if (!semaphore) {
        Log(ClaimFailed, "sem_claim()[ -1]");
        return 1;
    }
    if (mode == ClaimMode::Try)
        return semaphore->Acquire(std::chrono::milliseconds(1)) ? 0 : 1;
    semaphore->Acquire();
    return 0;
}

void sem_release(KeyedSemaphore& semaphore)
{
    if (semaphore)
        semaphore->Release();
    else
        Log(ReleaseFailed, fmt::format("sem_release()[ {}]", platform::win32::InvalidHandle));
}

} // namespace jvx
