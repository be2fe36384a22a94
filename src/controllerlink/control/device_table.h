// What is known of the controller's devices: its printer, its scanner and their finishers.
#pragma once

#include "controllerlink/codes.h"
#include "records/controller_status.h"

#include <span>
#include <vector>

namespace controllerlink {

class Session;

struct DeviceEntry {
    int id = 0;
    DeviceType type = DeviceType::None;
    int parent = 0;
    bool available = false;
    bool stopped = false;
    int state = 0;
    int activity = 0;
    int errorCount = 0;
    int waitingCount = 0;
    int warningCount = 0;
    bool valid = false;
    /// The belts of a belt unit, else -1. From a status record: the count of any unit's bins.
    int unitValue = -1;
    std::string name{};
    std::string text{};
    std::string description{};
};

enum class DeviceQuery : int {
    Availability, ///< 2 when it can be used, else 1.
    State,
    Activity,
    Errors, ///< A bit for each condition, as for the next two.
    Warnings,
    Waitings,
};

class DeviceTable {
public:
    static constexpr int Capacity = 45;

    /// A device that cannot be read is kept as invalid.
    bool RefreshDevices(Session& session);
    bool RefreshDeviceEntry(Session& session, int id);
    /// One entry for each finisher that the record has.
    void Load(const records::ZkpControllerStatus& status);

    std::span<const DeviceEntry> Entries() const { return devices_; }
    /// The first of the type, or null.
    const DeviceEntry* Find(DeviceType type) const;
    bool IsUnitAvailable(DeviceType type) const;
    /// -1 when there is no such device.
    int CountSubUnits(DeviceType type) const;
    /// 0 when there is no such device, -1 when the controller cannot be asked.
    int GetDeviceStatus(Session& session, DeviceType type, DeviceQuery query) const;

private:
    std::vector<DeviceEntry> devices_;
    bool fromRecord_ = false;
};

/// Asks the controller for one integer attribute; -1 on failure.
int GetDeviceInfo(Session& session, int id, int attribute);

} // namespace controllerlink
