#include "platform/posix.h"

#include "platform/files.h"
#include "platform/hex.h"
#include "platform/secrets.h"
#include "platform/station.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace platform::posix {

bool WaitFor(int descriptor, short events, const Deadline& deadline)
{
    do {
        pollfd watched{descriptor, events, 0};
        const auto step = deadline.Within(std::chrono::hours(1)).Left();
        const int ready = ::poll(&watched, 1, static_cast<int>(step.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            ThrowErrno("wait for", "input or output");
    } while (!deadline.Passed());
    return false;
}

bool Lock(int descriptor, int operation)
{
    return Retry([&] { return ::flock(descriptor, operation); }) == 0;
}

int Rename(const std::string& from, const std::string& to, bool replace)
{
    if (!replace) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS)
            return errno;

        // Network file systems lack the flag, but a hard link refuses to replace as well.
        if (::link(from.c_str(), to.c_str()) == 0)
            return ::unlink(from.c_str()) == 0 ? 0 : errno;
        struct stat existing;
        if (::lstat(to.c_str(), &existing) == 0)
            return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string ParentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/', path.find_last_not_of('/'));
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string RandomName()
{
    std::array<std::uint8_t, 6> bits{};
    FillRandom(bits);
    return ToHex(bits);
}

std::string RunFolder(std::string_view name)
{
    const std::string folder = fmt::format("{}/run/{}", StationFolder(), name);
    CreateFolders(folder);
    return folder;
}

} // namespace platform::posix
