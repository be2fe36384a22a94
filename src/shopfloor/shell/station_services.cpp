#include "shopfloor/shell/station_services.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "uistrings/shell.h"

#include <sys/statvfs.h>

namespace shopfloor::shell {
namespace {

constexpr std::uint64_t LeastFreeBytes = 5'000'000;

bool IsReadOnlyMedium(const std::string& path)
{
    struct statvfs system {};
    return statvfs(platform::ResolvePath(path).c_str(), &system) == 0 &&
           (system.f_flag & ST_RDONLY) != 0;
}

} // namespace

bool CheckDiskSpace(const std::string& path)
{
    const std::string place = path.empty() ? platform::StationFolder() : path;
    const std::uint64_t free = platform::FreeDiskSpace(place);
    return free >= LeastFreeBytes || IsReadOnlyMedium(place) ||
           platform::Ask(msg::LowDiskSpace(free, place), platform::Buttons::OkCancel,
                         platform::Icon::Warning) == platform::Answer::Ok;
}

void AppendToWindowsLog(std::string_view text)
{
    platform::Guarded([&] {
        platform::AppendToFile(platform::JoinPath(platform::WindowsFolder(), "YZO.LOG"), text);
    });
}

} // namespace shopfloor::shell
