#include "platform/local_address.h"

#include "platform/posix.h"
#include "platform/station.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {

std::string StationSocketName(std::string_view name)
{
    // The folder's identity, not its path: a station may be reached by several.
    const std::string folder = StationFolder();
    struct stat station;
    if (::stat(folder.c_str(), &station) != 0)
        ThrowErrno("examine", folder);
    return '\0' + fmt::format("shopfloor/{}/{:x}.{:x}/{}", ::getuid(), station.st_dev,
                              station.st_ino, name);
}

bool PeerIsThisUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

} // namespace platform::posix
