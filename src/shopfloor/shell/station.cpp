#include "shopfloor/shell/station.h"

#include "graphics/pens/pattern_files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "prefhost/lock_password.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/settings/queue_list.h"
#include "shopfloor/shell/ledger_binding.h"
#include "uistrings/shell.h"

#include <algorithm>

namespace shopfloor::shell {
namespace {

constexpr const char* PlacementKey = "GENERAL/SETTINGS/WINDOWPOS";
constexpr std::size_t KnownQueues = 9;
constexpr std::size_t LongestQueueName = 31;

constexpr std::pair<RecentList, const char*> RecentKeys[] = {
    {RecentList::Jobs, "JOB/MRU/JOB"},
    {RecentList::PenSets, "PEN/MRU/PENSET"},
    {RecentList::Stamps, "GENERAL/MRU/STAMPFILE"},
    {RecentList::Queues, "QUEUE/MRU/QUEUE"},
    {RecentList::Logs, "GENERAL/MRU/LOGFILE"},
    {RecentList::SendJobs, "GENERAL/MRU/SENDJOBFILE"},
};

RecentFiles LoadRecentList(const Settings& settings, const char* key)
{
    std::vector<std::string> paths;
    while (paths.size() < RecentFiles::Capacity) {
        std::string path = settings.GetSettingString(key + std::to_string(paths.size() + 1));
        if (path.empty())
            break;
        paths.insert(paths.begin(), std::move(path));
    }
    RecentFiles list;
    for (const std::string& path : paths)
        list.Add(path);
    return list;
}

void SaveRecentList(Settings& settings, const char* key, const RecentFiles& list)
{
    std::vector<std::string> paths = list.Paths();
    paths.resize(RecentFiles::Capacity);
    for (int number = 0; const std::string& path : paths)
        settings.SetSettingString(key + std::to_string(++number), path);
}

} // namespace

Station::Station(const StationOptions& options)
    : alwaysUnattended_(options.alwaysUnattended),
      wasUnattended_(platform::IsUnattended()),
      ledgerLibrary_(options.ledgerLibrary),
      configuration_(Settings::Open()),
      outputs_(options.device, options.outputPlugins),
      deviceStatus_(records::DeviceStatusBlock::BlockName, records::DeviceStatusBlock::StoredSize)
{
    if (deviceStatus_.Created())
        SetDeviceStatus({});

    // An unattended station must not stop at a box that loading raises.
    Values().General.UnattendedMode = Tree().GetSettingBool("GENERAL/SETTINGS/UNATTENDEDMODE");
    ApplyValues();
    configuration_.LoadAtStartUp(options.instance);
    ApplyValues();
    input_ = std::make_unique<InputProcessor>(configuration_);

    patterns_ =
        graphics::LoadStartupPatterns(Tree().GetSettingString("PRINT/SETTINGS/GENERAL/DEFAULTSET"));
    for (const auto& [list, key] : RecentKeys)
        recent_[list] = LoadRecentList(Tree(), key);
    if (!options.lanLinkLibrary.empty())
        lan_ = LanLink::Bind(outputs_.Installed(), options.lanLinkLibrary);
}

Station::~Station()
{
    platform::SetUnattended(wasUnattended_);
}

records::DeviceStatusBlock Station::DeviceStatus() const
{
    return records::Decode<records::DeviceStatusBlock>(deviceStatus_.Data());
}

void Station::SetDeviceStatus(const records::DeviceStatusBlock& status)
{
    std::ranges::copy(records::Encode(status), deviceStatus_.Data().begin());
}

int Station::AddQueueToRecentList(const std::string& path)
{
    Recent(RecentList::Queues).Add(path);

    std::vector<QueueEntry>& known = Values().Queues.QueueList;
    const auto found = std::ranges::find_if(
        known, [&](const QueueEntry& queue) { return platform::SamePath(queue.Path, path); });
    if (found != known.end())
        return static_cast<int>(found - known.begin());

    if (known.size() >= KnownQueues)
        known.pop_back();
    const std::string name(platform::CutUtf8(platform::StemOf(path), LongestQueueName));
    known.insert(known.begin(), {path, name});
    SaveQueueList(Tree(), Values());
    configuration_.Keep();
    return 0;
}

void Station::SetUnattendedMode(bool unattended)
{
    Values().General.UnattendedMode = unattended;
    Tree().SetSettingBool("GENERAL/SETTINGS/UNATTENDEDMODE", unattended);
    configuration_.Keep();
    platform::SetUnattended(unattended || alwaysUnattended_);
}

void Station::Lock(std::string_view password)
{
    Values().General.LockPassword = prefhost::ProtectLockPassword(password);
    Values().General.SystemLocked = true;
    SaveLock();
}

bool Station::Unlock(std::string_view password)
{
    if (!prefhost::LockPasswordMatches(Values().General.LockPassword, password))
        return false;
    Values().General.SystemLocked = false;
    SaveLock();
    return true;
}

void Station::SaveLock()
{
    Tree().SetSettingString("GENERAL/SETTINGS/SYSTEMLOCKEDPW", Values().General.LockPassword);
    Tree().SetSettingBool("GENERAL/SETTINGS/SYSTEMLOCKED", Values().General.SystemLocked);
    Tree().Save();
}

std::optional<WindowPlacement> Station::LastPlacement() const
{
    return ReadWindowPlacement(configuration_.Tree.GetSettingString(PlacementKey));
}

void Station::SavePlacement(const WindowPlacement& placement)
{
    Tree().SetSettingString(PlacementKey, FormatWindowPlacement(placement));
}

void Station::Reload()
{
    configuration_.Reload();
    ApplyValues();
}

void Station::SaveAtExit()
{
    for (const auto& [list, key] : RecentKeys)
        SaveRecentList(Tree(), key, recent_[list]);
    SaveQueueList(Tree(), Values());
    configuration_.Save();
}

void Station::ApplyValues()
{
    platform::SetUnattended(Values().General.UnattendedMode || alwaysUnattended_);
    BindLedger();
}

bool Station::BindLedgerForSettings()
{
    if (!ledger_) {
        LogValues& log = Values().Log;
        const LogValues before = log;
        log.Logging = log.OdbcLogging = true;
        BindLedger();
        log = before;
    }
    return ledger_.has_value();
}

void Station::BindLedger()
{
    ledger_.reset();
    const LogValues& log = Values().Log;
    if (!log.Logging || !log.OdbcLogging)
        return;
    ledger_ = LoadPqzODBC(ledgerLibrary_);
    // The setting stays on, or the next save would make a passing fault permanent.
    if (!ledger_) {
        platform::Show({.message = msg::AccountingOff,
                        .icon = platform::Icon::Information,
                        .caption = msg::AccountingOffTitle().text});
    }
}

} // namespace shopfloor::shell
