#include "shopfloor/shell/queue_access.h"

#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "uistrings/shell.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>
#include <filesystem>

namespace shopfloor::shell {
namespace {

constexpr int Attempts = 3;
constexpr long NetworkFileSystems[] = {NFS_SUPER_MAGIC,  SMB_SUPER_MAGIC, SMB2_SUPER_MAGIC,
                                       CIFS_SUPER_MAGIC, AFS_FS_MAGIC,    CEPH_SUPER_MAGIC,
                                       NCP_SUPER_MAGIC};

bool IsShareOfAnotherComputer(const std::string& path)
{
    const std::string shares = platform::NetworkFolder() + "/";
    if (!path.starts_with(shares))
        return false;
    const std::string server = platform::Split(path.substr(shares.size()), '/').front();
    return !platform::EqualsNoCase(server, platform::MachineName());
}

} // namespace

bool IsOnNetworkDrive(const std::string& path)
{
    std::filesystem::path place = platform::AbsolutePath(path);
    if (IsShareOfAnotherComputer(place))
        return true;

    struct statfs system {};
    while (statfs(place.c_str(), &system) != 0 && place.has_relative_path())
        place = place.parent_path();
    return std::ranges::count(NetworkFileSystems, system.f_type) > 0;
}

bool CheckQueuePassword(const std::string& password, const PasswordPrompt& ask)
{
    if (password.empty())
        return true;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const auto entry = ask();
        if (!entry || *entry == password)
            return entry.has_value();
        platform::Tell(msg::WrongPassword);
    }
    return false;
}

} // namespace shopfloor::shell
