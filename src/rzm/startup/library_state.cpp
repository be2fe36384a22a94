#include "rzm/startup/library_state.h"

#include "basekit/utc_clock.h"
#include "platform/descriptor.h"
#include "platform/posix.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "rzm/format/typed_headers.h"

#include <fmt/format.h>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rzm {

namespace {

constexpr std::string_view LockName = "RZMMutex";
constexpr std::string_view FallbackName = "RZMTemp";
constexpr int FolderAttempts = 50;

// Kept for the station whose temporary folder it lives in: a process that moves to another
// station (as each test does) starts again there, and one whose folder was taken away makes it
// again.
struct LibraryState {
    std::mutex mutex;
    bool started = false;
    std::string parent; // the station's temporary folder at the start
    std::string folder; // with a separator at its end
    int lock = -1;
    std::string phraseStation;
    std::string phrase;

    ~LibraryState() { Stop(); }

    void Stop()
    {
        std::lock_guard guard(mutex);
        StopHeld();
    }

    void StopHeld()
    {
        if (!folder.empty()) {
            RemoveFilesAndFolder(folder.substr(0, folder.size() - 1));
            folder.clear();
        }
        if (lock >= 0) {
            ::close(lock);
            lock = -1;
        }
        parent.clear();
        started = false;
    }

    // Started, in the temporary folder of the station that is current now.
    bool Current() const
    {
        if (!started)
            return false;
        std::string now;
        try {
            now = platform::TempFolder();
        } catch (const std::exception&) {
        }
        if (now != parent)
            return false;
        struct stat status {};
        return folder.empty() || ::stat(folder.c_str(), &status) == 0;
    }

    // Removes the plain entries of a folder, then the folder; a folder inside keeps it.
    static void RemoveFilesAndFolder(const std::string& path)
    {
        const int descriptor =
            ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            return;
        if (DIR* listing = ::fdopendir(descriptor)) {
            while (const dirent* entry = ::readdir(listing)) {
                const std::string_view name = entry->d_name;
                if (name == "." || name == "..")
                    continue;
                struct stat status {};
                if (::fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                    !S_ISDIR(status.st_mode))
                    ::unlinkat(descriptor, entry->d_name, 0);
            }
            ::closedir(listing);
        } else {
            ::close(descriptor);
        }
        ::rmdir(path.c_str());
    }
};

LibraryState& State()
{
    static LibraryState state;
    return state;
}

// A folder of this user's, not a link, whose name is one of the library's forms.
bool IsOwnLeftover(const std::string& parent, std::string_view name)
{
    if (!IsLibraryFolderName(name))
        return false;
    struct stat status {};
    const std::string path = parent + "/" + std::string(name);
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid();
}

void RemoveLeftovers(const std::string& parent)
{
    DIR* listing = ::opendir(parent.c_str());
    if (!listing)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing))
        names.emplace_back(entry->d_name);
    ::closedir(listing);
    for (const std::string& name : names)
        if (IsOwnLeftover(parent, name))
            LibraryState::RemoveFilesAndFolder(parent + "/" + name);
}

std::string MakeFolder(const std::string& parent)
{
    for (int attempt = 0; attempt < FolderAttempts; ++attempt) {
        const auto ticks = platform::ToFileTime(platform::Now()).ticks;
        const std::string path =
            fmt::format("{}/RZM{:08X}", parent, static_cast<std::uint32_t>(ticks & 0xFFFFFFFFu));
        if (::mkdir(path.c_str(), 0700) == 0)
            return path + "/";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string fallback = parent + "/" + std::string(FallbackName);
    ::mkdir(fallback.c_str(), 0700);
    return IsOwnLeftover(parent, FallbackName) ? fallback + "/" : std::string();
}

} // namespace

bool IsLibraryFolderName(std::string_view name)
{
    if (name == FallbackName)
        return true;
    if (name.size() != 11 || !name.starts_with("RZM"))
        return false;
    for (const char c : name.substr(3))
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

void StartLibrary()
{
    LibraryState& state = State();
    std::lock_guard guard(state.mutex);
    if (state.Current())
        return;
    state.StopHeld();
    state.started = true;
    std::string parent;
    try {
        parent = platform::TempFolder();
    } catch (const std::exception&) {
        return;
    }
    state.parent = parent;
    // Every process that uses the library holds a shared lock; one that gets it exclusively is
    // alone, and may remove what crashed processes left.
    const std::string lockPath = parent + "/" + std::string(LockName);
    state.lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (state.lock >= 0) {
        if (::flock(state.lock, LOCK_EX | LOCK_NB) == 0) {
            RemoveLeftovers(parent);
            ::flock(state.lock, LOCK_SH);
        } else {
            ::flock(state.lock, LOCK_SH);
        }
    }
    state.folder = MakeFolder(parent);
}

void StopLibrary()
{
    State().Stop();
}

std::string LibraryTempFolder()
{
    StartLibrary();
    LibraryState& state = State();
    std::lock_guard guard(state.mutex);
    return state.folder;
}

std::string HeaderPassPhrase()
{
    LibraryState& state = State();
    std::lock_guard guard(state.mutex);
    std::string station;
    try {
        station = platform::StationFolder();
    } catch (const std::exception&) {
    }
    if (state.phraseStation != station || state.phrase.empty()) {
        state.phrase = std::string(DefaultHeaderPassPhrase);
        try {
            const platform::RegistryKey key(platform::RegistryRoot::LocalMachine,
                                            R"(SOFTWARE\Quorrel\Hollenby\RZM\)");
            if (auto value = key.ReadString("HeaderPassPhrase"); value && !value->empty())
                state.phrase = *value;
        } catch (const std::exception&) {
        }
        state.phraseStation = station;
    }
    return state.phrase;
}

platform::FileTime UtcNow()
{
    static basekit::UtcClock clock;
    return platform::ToFileTime(clock.Read().time);
}

} // namespace rzm
