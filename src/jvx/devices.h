// The controller's fixed tree of devices, and questions asked by a device's type.
#pragma once

#include <array>

namespace jvx {

struct JvxSession;

namespace DeviceType {
enum : int {
    System = 800,
    Controller,
    Printer,
    Scanner,
    Folder,
    Reinforcer,
    Belts,
    Stacker,
    CopyTray,
    Punch = 810,
    ScannedSheetTray = 815,
    Input,
    Output,
    // Only for asking by type.
    CopyDelivery = 9020,
    Stacking = 9022,
    ReceivingTray = 9023,
};
}

namespace DeviceAttribute {
enum : int {
    ErrorCount = 829,
    WarningCount = 830,
    WaitingCount = 831,
    Type = 10823,
    Available = 10825,
    Stopped = 10826,
    Activity = 10827,
    State = 10828,
};
}

struct DeviceRow {
    int type;
    int parentType;
};

/// A device's index is its row.
inline constexpr std::array<DeviceRow, 19> DeviceTree = [] {
    using namespace DeviceType;
    return std::array<DeviceRow, 19>{{
        {System, System},
        {Controller, System},
        {Scanner, System},
        {Input, Scanner},
        {Printer, System},
        {Output, Printer},
        {Folder, Printer},
        {Input, Folder},
        {Output, Folder},
        {Output, Reinforcer},
        {Reinforcer, Folder},
        {Belts, Reinforcer},
        {Output, Belts},
        {Output, Belts},
        {CopyTray, Printer},
        {Output, CopyTray},
        {ScannedSheetTray, Scanner},
        {Output, ScannedSheetTray},
        {Punch, Folder},
    }};
}();

class JvxDeviceTopology {
public:
    JvxDeviceTopology();

    /// Forwards the attribute to the first device that counts for `type`; the state is worked out
    /// from several attributes.
    int Read(const JvxSession& session, int type, int attribute, void* value) const;

private:
    int IndexOf(int type) const;
    int DerivedState(const JvxSession& session, int type) const;

    std::array<int, DeviceTree.size()> stateTypes_{};
};

} // namespace jvx
