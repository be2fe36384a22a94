#include "shopfloor/shell/ui/drives.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace shopfloor::shell {
namespace {

namespace fs = std::filesystem;

constexpr const char* MountTable = "/proc/self/mounts";

constexpr std::string_view RemoteSystems[] = {"nfs",   "nfs4", "cifs",       "smb3",       "smbfs",
                                              "ncpfs", "afs",  "fuse.sshfs", "sshfs",      "davfs",
                                              "9p",    "ceph", "glusterfs",  "fuse.rclone"};
constexpr std::string_view OpticalSystems[] = {"iso9660", "udf"};

/// The mount table writes a blank, a tab, a new line and a backslash as three octal digits.
std::string Unescaped(const std::string& field)
{
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        const bool octal = field[at] == '\\' && at + 3 < field.size() &&
                           std::all_of(field.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                       field.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            text += static_cast<char>(std::stoi(field.substr(at + 1, 3), nullptr, 8));
            at += 3;
        } else {
            text += field[at];
        }
    }
    return text;
}

/// A block device whose medium can be taken out, by what the kernel says of it or of the disk
/// that holds the partition.
bool IsRemovable(const std::string& device)
{
    std::error_code failure;
    const fs::path block =
        fs::canonical(fs::path("/sys/class/block") / fs::path(device).filename(), failure);
    if (failure)
        return false;
    for (const fs::path& folder : {block, block.parent_path()}) {
        std::ifstream flag(folder / "removable");
        int removable = 0;
        if (flag >> removable)
            return removable == 1;
    }
    return false;
}

std::optional<DriveKind> KindOf(const std::string& source, const std::string& system)
{
    if (std::ranges::find(OpticalSystems, system) != std::end(OpticalSystems))
        return DriveKind::CdRom;
    if (std::ranges::find(RemoteSystems, system) != std::end(RemoteSystems))
        return DriveKind::Remote;
    if (source.starts_with("/dev/"))
        return IsRemovable(source) ? DriveKind::Removable : DriveKind::Fixed;
    return std::nullopt;
}

} // namespace

std::vector<Drive> ListMountedDrives()
{
    std::vector<Drive> drives;
    std::ifstream table(MountTable);
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string source, target, system;
        if (!(fields >> source >> target >> system))
            continue;
        source = Unescaped(source);
        target = Unescaped(target);
        const auto kind = KindOf(source, system);
        std::error_code failure;
        if (!kind || !fs::is_directory(target, failure))
            continue;
        std::erase_if(drives, [&](const Drive& drive) { return drive.root == target; });
        const std::string label = *kind == DriveKind::Remote ? target + " - " + source : target;
        drives.push_back({target, label, *kind, source});
    }
    return drives;
}

std::vector<Drive> ListDrives()
{
    std::vector<Drive> drives = ListMountedDrives();
    std::erase_if(drives, [](const Drive& drive) { return access(drive.root.c_str(), W_OK) != 0; });
    return drives;
}

} // namespace shopfloor::shell
