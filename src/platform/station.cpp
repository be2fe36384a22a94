#include "platform/station.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/text.h"

#include <dlfcn.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string AccountField(char* passwd::*field)
{
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> texts{};
    ::getpwuid_r(::geteuid(), &entry, texts.data(), texts.size(), &found);
    return found ? entry.*field : "";
}

fs::path ConfiguredStationFolder()
{
    if (const std::string chosen = Variable("SHOPFLOOR_HOME"); !chosen.empty())
        return chosen;
    if (const fs::path data = Variable("XDG_DATA_HOME"); data.is_absolute())
        return data / "shopfloor";
    const std::string home = Variable("HOME");
    return fs::path(home.empty() ? AccountField(&passwd::pw_dir) : home) / ".local/share/shopfloor";
}

// Not CreateFolders: that resolves its path, which may need the station folder.
std::string Made(std::string folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error) && !fs::create_directories(folder, error) && error)
        throw SystemError("create the folder", folder, error.value());
    return folder;
}

// `seeded.txt` lists what was copied before, so that a new version's files arrive and deleted ones
// do not come back.
void Seed(const std::string& programFolder)
{
    const fs::path data = InstallFolder() + "/data";
    if (!fs::is_directory(data))
        return;

    const FileLock lock = FileLock::OnFolder(StationFolder());
    const std::string listPath = StationFolder() + "/seeded.txt";
    std::vector<std::string> seeded;
    if (FileExists(listPath))
        seeded = Lines(ReadTextFile(listPath));
    const std::set<std::string> known(seeded.begin(), seeded.end());

    std::vector<std::pair<std::string, std::string>> copies;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        const std::string name = entry.path().lexically_relative(data);
        if (!entry.is_regular_file() || known.contains(name))
            continue;
        const fs::path target = fs::path(programFolder) / name;
        if (!FileExists(target)) {
            CreateFolders(target.parent_path());
            copies.emplace_back(entry.path(), target);
        }
        seeded.push_back(name);
    }
    // Every copy is whole and durable before the list names it.
    CopyFiles(copies);
    if (seeded.size() != known.size())
        ReplaceFile(listPath, Join(seeded, "\n") + "\n");
}

fs::path OwnLibraryFolder()
{
    Dl_info library{};
    ::dladdr(reinterpret_cast<void*>(&OwnLibraryFolder), &library);
    return fs::weakly_canonical(fs::absolute(library.dli_fname)).parent_path();
}

} // namespace

std::string StationFolder()
{
    const std::string folder = fs::absolute(ConfiguredStationFolder()).lexically_normal();
    return Made(std::string(TrimRight(folder, "/")));
}

std::string WindowsFolder()
{
    return Made(StationFolder() + "/windows");
}

std::string ProgramFolder()
{
    static std::mutex mutex;
    static std::string lastSeeded;

    const std::string folder = StationFolder() + "/program";
    const std::scoped_lock lock(mutex);
    if (folder != lastSeeded || !FolderExists(folder)) {
        Seed(Made(folder));
        lastSeeded = folder;
    }
    return folder;
}

std::string TempFolder()
{
    return Made(StationFolder() + "/temp");
}

std::string DriveFolder(char letter)
{
    const std::string folder = StationFolder() + "/drives/" + ToLower(letter);
    return ToLower(letter) == 'c' ? Made(folder) : folder;
}

std::string NetworkFolder()
{
    return StationFolder() + "/network";
}

std::string InstallFolder()
{
    static const std::string folder = OwnLibraryFolder();
    return folder;
}

std::string ExecutablePath()
{
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored);
}

std::string MachineName()
{
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (::gethostname(name.data(), HOST_NAME_MAX) != 0)
        return "localhost";
    return Split(name.data(), '.').front();
}

std::string UserName()
{
    const std::string name = AccountField(&passwd::pw_name);
    return name.empty() ? std::to_string(::geteuid()) : name;
}

std::uint32_t CurrentProcessId()
{
    return static_cast<std::uint32_t>(::getpid());
}

bool ProcessIsRunning(std::uint32_t processId)
{
    // Signal 0 tests for the process without touching it; a process of another user refuses it.
    return processId > 0 && (::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM);
}

} // namespace platform
