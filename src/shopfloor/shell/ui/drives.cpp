#include "shopfloor/shell/ui/drives.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace shopfloor::shell {

std::vector<Drive> ListDrives()
{
    std::vector<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QByteArray device = volume.device();
        const bool isShare = device.startsWith("//") || device.contains(":/");
        const QFileInfo root(volume.rootPath());
        if ((!isShare && !device.startsWith("/dev/")) || !root.isDir() || !root.isWritable())
            continue;
        const std::string path = volume.rootPath().toStdString();
        drives.push_back({path, isShare ? path + " - " + device.toStdString() : path});
    }
    return drives;
}

} // namespace shopfloor::shell
