#include "jvx/devices.h"

#include "jvx/settings.h"

#include <map>

namespace jvx {
namespace {

using namespace DeviceType;
using namespace DeviceAttribute;

// Values of a device's attributes, and the states derived from them.
constexpr int Idle = 841;
constexpr int NotPresent = 850;
constexpr int Suspended = 851;
enum { StateBusy = 9030, StateOffLine, StateReady, StateNeedsAttention };

/// The attributes that are forwarded for each type.
const std::map<int, std::vector<int>> JvxDeviceAttributeMap = {
    {System, {Available, 20821, 20822, 20920, 20921, 20922, 20923, 950, 951, 954, 955}},
    {Controller, {Available, 20821, 20822}},
    {Printer, {Available, 20821, 20822, 11000}},
    {Scanner, {Available, 20820, 20822}},
    {Folder, {Available}},
    {Stacking, {}},
    {ReceivingTray, {Available}},
    {CopyDelivery, {Available}},
    {Reinforcer, {Available}},
    {Belts, {Available, 1040}},
};

/// These are known for every type, and not supported where they are not forwarded.
constexpr int CommonAttributes[] = {Available, 9015, 9016, 20820, 20821, 20822};
constexpr int UnsupportedOfSystem = 9040;

template <class Range>
bool Contains(const Range& range, int value)
{
    return std::ranges::find(range, value) != std::end(range);
}

int OwnStateType(int type)
{
    return type == Stacker    ? Stacking
           : type == CopyTray ? CopyDelivery
           : type <= CopyTray ? type
                              : 0;
}

/// The attributes that the device could tell; the others are 0.
std::map<int, int> ReadDevice(const JvxSession& session, int device, const rpc::Integers& ids)
{
    std::map<int, int> known;
    std::vector<void*> values;
    for (const int id : ids)
        values.push_back(&known[id]);
    rpc::Integers results(ids.size());
    AccessSettings(session, SettingsClass::Devices, {device}, Access::Read,
                   {static_cast<int>(ids.size()), ids.data(), values.data(), results.data()});
    return known;
}

} // namespace

JvxDeviceTopology::JvxDeviceTopology()
{
    std::ranges::transform(DeviceTree, stateTypes_.begin(), [](const DeviceRow& row) -> int {
        if (row.type == Output && row.parentType == Printer)
            return ReceivingTray;
        return OwnStateType(row.type == Input || row.type == Output ? row.parentType : row.type);
    });
}

int JvxDeviceTopology::IndexOf(int type) const
{
    const auto row = std::ranges::find(stateTypes_, type);
    Require(row != stateTypes_.end(), JVX_ENOTSUP);
    return static_cast<int>(row - stateTypes_.begin());
}

int JvxDeviceTopology::Read(const JvxSession& session, int type, int attribute, void* value) const
{
    const auto forwarded = JvxDeviceAttributeMap.find(type);
    Require(forwarded != JvxDeviceAttributeMap.end(), JVX_EDEVICEID);
    if (attribute == State) {
        *static_cast<int*>(value) = DerivedState(session, type == Controller ? System : type);
        return JVX_OK;
    }
    const bool known = Contains(CommonAttributes, attribute) ||
                       (type == System && attribute == UnsupportedOfSystem);
    Require(Contains(forwarded->second, attribute), known ? JVX_ENOTSUP : JVX_EATTRID);
    return ReadSetting(session, SettingsClass::Devices, {IndexOf(type)}, attribute, value).call;
}

int JvxDeviceTopology::DerivedState(const JvxSession& session, int type) const
{
    if (type == System)
        return ReadDevice(session, IndexOf(type), {Activity})[Activity] == Idle ? StateReady
                                                                                : StateBusy;

    if (type == Printer) {
        auto printer =
            ReadDevice(session, IndexOf(type),
                       {State, Stopped, ErrorCount, WarningCount, WaitingCount, Activity});
        if (printer[State] == NotPresent)
            return NotPresent;
        if (printer[State] == Suspended || printer[Stopped] == JVX_TRUE)
            return StateOffLine;
        if (printer[ErrorCount] > 0 || printer[WaitingCount] > 0)
            return StateNeedsAttention;
        return printer[Activity] == Idle ? StateReady : StateBusy;
    }

    Require(type == Folder || type == ReceivingTray, JVX_ENOTSUP);
    auto unit =
        ReadDevice(session, IndexOf(type),
                   {type == Folder ? State : Available, ErrorCount, WarningCount, WaitingCount});
    if (unit[State] == NotPresent)
        return NotPresent;
    const bool troubled = unit[ErrorCount] > 0 || unit[WarningCount] > 0 || unit[WaitingCount] > 0;
    return troubled || unit[Available] == JVX_FALSE ? StateNeedsAttention : StateReady;
}

} // namespace jvx
