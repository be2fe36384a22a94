// What every part of the main program shares for the length of a run: the settings, the outputs,
// the device status block and the recent files. It has no windows; a test makes one with
// `Station station;`. For the GUI thread.
#pragma once

#include "platform/named_objects.h"
#include "records/device_status_block.h"
#include "records/fill_pattern.h"
#include "shopfloor/labels/label_fields.h"
#include "shopfloor/settings/configuration.h"
#include "shopfloor/shell/lan_link.h"
#include "shopfloor/shell/long_operation.h"
#include "shopfloor/shell/outputs.h"
#include "shopfloor/shell/recent_files.h"
#include "shopfloor/shell/window_placement.h"

#include <map>
#include <memory>
#include <optional>

namespace shopfloor {
class InputProcessor;
}

namespace shopfloor::shell {

struct StationOptions {
    Instance instance = Instance::Only;
    DeviceProbe device{};
    /// Where the output plug-ins are found and loaded from.
    OutputPluginFiles outputPlugins{};
    /// There is no display: unattended mode is on, whatever the setting says.
    bool alwaysUnattended = false;
    std::string ledgerLibrary = "LedgerDb.DLL";
    /// The LAN link to bind, such as LanLink::LibraryName; none: no other station is offered.
    std::string lanLinkLibrary{};
};

/// The three counters that the operator sets, and printed sheets are charged to.
struct AccountingIds {
    int account = 0;
    int job = 0;
    int user = 0;
};

class Station {
public:
    /// Opens and loads the settings; throws when that fails.
    explicit Station(const StationOptions& options = {});
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;
    ~Station();

    Configuration& Config() { return configuration_; }
    Settings& Tree() { return configuration_.Tree; }
    WorkingValues& Values() { return configuration_.Values; }
    const WorkingValues& Values() const { return configuration_.Values; }

    /// Opens and converts drawings, for every job and queue.
    InputProcessor& Input() { return *input_; }
    const Outputs& GetOutputs() const { return outputs_; }
    records::FillPatternTable& Patterns() { return patterns_; }
    /// The label fields that the label editor offers, as the work order names them.
    labels::LabelFieldChoice& LabelFields() { return labelFields_; }
    LongOperationCount& LongOperations() { return longOperations_; }
    AccountingIds& Counters() { return counters_; }
    RecentFiles& Recent(RecentList list) { return recent_[list]; }

    /// The block that other processes watch, and through which they cancel or pause a print.
    records::DeviceStatusBlock DeviceStatus() const;
    void SetDeviceStatus(const records::DeviceStatusBlock& status);

    /// The accounting library; none unless logging to the database is on and the library whole.
    const std::optional<platform::Module>& Ledger() const { return ledger_; }
    /// The link to the other stations; null when it is not bound or could not start.
    const LanLink* Lan() const { return lan_ ? &*lan_ : nullptr; }

    /// For switching logging on: loads the accounting library as if both logging settings were
    /// on, unless it is loaded already, and tells whether it is there. The settings are unchanged.
    bool BindLedgerForSettings();

    /// Also puts the queue into the list of known queues, and gives its index there.
    int AddQueueToRecentList(const std::string& path);

    /// Stores the setting too.
    void SetUnattendedMode(bool unattended);
    void Lock(std::string_view password);
    /// False, with nothing changed, for a wrong password.
    [[nodiscard]] bool Unlock(std::string_view password);

    std::optional<WindowPlacement> LastPlacement() const;
    void SavePlacement(const WindowPlacement& placement);

    /// Takes up what the settings editor has changed in the tree.
    void Reload();
    /// What an orderly end writes: recent files, queue list, upgrade file and settings file.
    void SaveAtExit();

private:
    void ApplyValues();
    void BindLedger();
    void SaveLock();

    bool alwaysUnattended_;
    bool wasUnattended_;
    std::string ledgerLibrary_;
    Configuration configuration_;
    std::unique_ptr<InputProcessor> input_;
    Outputs outputs_;
    platform::SharedMemory deviceStatus_;
    records::FillPatternTable patterns_;
    labels::LabelFieldChoice labelFields_;
    std::optional<platform::Module> ledger_;
    std::optional<LanLink> lan_;
    std::map<RecentList, RecentFiles> recent_;
    LongOperationCount longOperations_;
    AccountingIds counters_;
};

} // namespace shopfloor::shell
