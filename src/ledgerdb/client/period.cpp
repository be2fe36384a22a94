#include "ledgerdb/client/period.h"

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"

#include <fmt/format.h>

namespace ledgerdb {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

constexpr int DaysPerWeek = 7;

std::string DefaultFolder()
{
    const RegistryKey install(RegistryRoot::LocalMachine, platform::InstallerKey);
    const std::string folder = install.ReadString("DefaultDir").value_or("");
    return folder.empty() ? platform::ProgramFolder() : folder;
}

} // namespace

Period ConfiguredPeriod()
{
    const RegistryKey config(RegistryRoot::CurrentUser, R"(Software\Wuq\WZX\Plovidesk\Config)");
    const auto weekly = static_cast<std::uint8_t>(config.ReadDword("ODBCWeekly").value_or(0));
    return weekly != 0 ? Period::Week : Period::Month;
}

int WeekNumber(const platform::SystemTime& day)
{
    using namespace std::chrono;
    const year thisYear(day.year);
    const days sinceNewYear =
        sys_days(thisYear / day.month / day.day) - sys_days(thisYear / January / 1);
    return static_cast<int>(sinceNewYear.count() + 1) / DaysPerWeek + 1;
}

std::string PeriodFileName(Period period, platform::TimePoint time)
{
    if (period == Period::Week) {
        const platform::SystemTime utc = platform::ToUtc(time);
        return fmt::format("{}-{:02}.MDB", utc.year, WeekNumber(utc));
    }
    const platform::SystemTime local = platform::ToLocal(time);
    return fmt::format("{}-{:04}.MDB", local.month, local.year);
}

std::string CurrentPeriodFile(const std::string& folder)
{
    return platform::JoinPath(folder.empty() ? DefaultFolder() : folder,
                              PeriodFileName(ConfiguredPeriod(), platform::Now()));
}

} // namespace ledgerdb
