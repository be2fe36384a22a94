#include "controllerlink/control/device_table.h"

#include "controllerlink/control/attribute_slots.h"
#include "controllerlink/control/session.h"

namespace controllerlink {
namespace {

constexpr int UnusableStates[] = {850, 858, 859};

bool QueryDeviceInfo(Session& session, DeviceEntry& device)
{
    using namespace DeviceAttribute;
    AttributeSlots slots = {Type,       Parent,       Available,    Stopped, Activity, State,
                            ErrorCount, WarningCount, WaitingCount, Name,    Text,     Description};
    session.BeginCall("JvxGetDeviceInfo");
    session.Log().Field("device_id", device.id);
    slots.LogRequest(session.Log(), "attrid");
    const int result = session.Jvx().JvxGetDeviceInfo(session.Id(), device.id, slots.Count(),
                                                      slots.Ids(), slots.Values(), slots.Results());
    session.Pause();
    slots.LogAnswer(session.Log(), "device_value", "device_res");
    if (!Answered(session.EndCall(result)))
        return device.valid = false;

    const auto type = DeviceType(slots.Integer(Type));
    device = {
        .id = device.id,
        .type = type,
        .parent = slots.Integer(Parent),
        .available = slots.Integer(Available) == JVX_TRUE,
        .stopped = slots.Integer(Stopped) == JVX_TRUE,
        .state = slots.Integer(State),
        .activity = slots.Integer(Activity),
        .errorCount = slots.Integer(ErrorCount),
        .waitingCount = slots.Integer(WaitingCount),
        .warningCount = slots.Integer(WarningCount),
        .valid = true,
        .unitValue =
            type == DeviceType::BeltUnit ? GetDeviceInfo(session, device.id, BeltCount) : -1,
        .name = slots.Text(Name),
        .text = slots.Text(Text),
        .description = slots.Text(Description),
    };
    return true;
}

std::optional<std::vector<int>> ListDevices(Session& session)
{
    CallLog& log = session.Log();
    session.BeginCall("JvxGetDeviceCount");
    int count = 0;
    int result = session.Jvx().JvxGetDeviceCount(session.Id(), &count);
    session.Pause();
    log.Output();
    log.Field("num_devices", count);
    if (session.EndCall(result) != JVX_OK)
        return std::nullopt;

    count = std::clamp(count, 0, DeviceTable::Capacity);
    std::vector<int> ids(count);
    session.BeginCall("JvxGetDeviceList");
    log.Field("num_devices", count);
    result = session.Jvx().JvxGetDeviceList(session.Id(), &count, ids.data());
    session.Pause();
    ids.resize(std::clamp<std::ptrdiff_t>(count, 0, std::ssize(ids)));
    log.Output();
    log.Field("num_devices", count);
    log.Fields("tab_device_id", ids, 1);
    return session.EndCall(result) == JVX_OK ? std::optional(ids) : std::nullopt;
}

/// The codes of one kind of condition run from `firstCode`, which is bit 0.
struct ConditionList {
    std::string_view function;
    int firstCode;
    int codes;
};

/// `list` takes the capacity, which becomes the count, and the array to fill.
template <class List>
int ConditionBits(Session& session, int device, const ConditionList& kind, List list)
{
    std::vector<int> codes(kind.codes + 1);
    int count = static_cast<int>(codes.size());
    session.BeginCall(kind.function);
    session.Log().Field("device_id", device);
    if (session.EndCall(list(&count, codes.data())) != JVX_OK)
        return -1;
    int bits = 0;
    for (const int code : codes) {
        if (code >= kind.firstCode && code < kind.firstCode + kind.codes)
            bits |= 1 << (code - kind.firstCode);
    }
    return bits;
}

int ErrorBits(Session& session, int device)
{
    return ConditionBits(session, device, {"JvxGetDeviceErrors", 871, 12},
                         [&](int* count, int* codes) {
                             std::vector<int> details(*count);
                             return session.Jvx().JvxGetDeviceErrors(session.Id(), device, count,
                                                                     codes, details.data());
                         });
}

int WarningBits(Session& session, int device)
{
    return ConditionBits(
        session, device, {"JvxGetDeviceWarnings", 891, 16}, [&](int* count, int* codes) {
            return session.Jvx().JvxGetDeviceWarnings(session.Id(), device, count, codes);
        });
}

int WaitingBits(Session& session, int device)
{
    return ConditionBits(
        session, device, {"JvxGetDeviceWaitings", 911, 5}, [&](int* count, int* codes) {
            return session.Jvx().JvxGetDeviceWaitings(session.Id(), device, count, codes);
        });
}

} // namespace

bool DeviceTable::RefreshDevices(Session& session)
{
    devices_.clear();
    fromRecord_ = false;
    const auto ids = session.Test() ? ListDevices(session) : std::nullopt;
    if (!ids)
        return false;
    for (const int id : *ids)
        QueryDeviceInfo(session, devices_.emplace_back(DeviceEntry{.id = id}));
    return true;
}

bool DeviceTable::RefreshDeviceEntry(Session& session, int id)
{
    if (!session.IsBound() || id < 0 || id > std::ssize(devices_))
        return false;
    const auto device = std::ranges::find(devices_, id, &DeviceEntry::id);
    return device != devices_.end() && QueryDeviceInfo(session, *device);
}

void DeviceTable::Load(const records::ZkpControllerStatus& status)
{
    devices_.clear();
    fromRecord_ = true;
    const auto add = [this](DeviceType type, int units) {
        if (units > 0) {
            devices_.push_back({.id = static_cast<int>(devices_.size()) + 1,
                                .type = type,
                                .available = true,
                                .state = IdleState,
                                .valid = true,
                                .unitValue = units});
        }
    };
    constexpr auto Absent = records::FinisherStatus::Absent;
    add(DeviceType::FoldingUnit, status.FoldingUnit != Absent);
    add(DeviceType::PunchingUnit, status.PunchingUnit != Absent);
    add(DeviceType::ReinforcementUnit, status.ReinforcementUnit != Absent);
    add(DeviceType::BeltUnit, status.BeltUnit);
    add(DeviceType::HighCapacityStacker, status.StackerUnits);
    add(DeviceType::SorterUnit, status.SorterUnits);
}

const DeviceEntry* DeviceTable::Find(DeviceType type) const
{
    const auto device = std::ranges::find(devices_, type, &DeviceEntry::type);
    return type != DeviceType::None && device != devices_.end() ? &*device : nullptr;
}

bool DeviceTable::IsUnitAvailable(DeviceType type) const
{
    return std::ranges::any_of(devices_, [type](const DeviceEntry& device) {
        return device.type == type && device.available && !device.stopped;
    });
}

int DeviceTable::CountSubUnits(DeviceType type) const
{
    const DeviceEntry* unit = Find(type);
    if (!unit)
        return -1;
    // A record has no entries for a unit's bins, only their count.
    if (fromRecord_ || type == DeviceType::BeltUnit)
        return unit->unitValue;
    return static_cast<int>(std::ranges::count(devices_, unit->id, &DeviceEntry::parent)) - 1;
}

int DeviceTable::GetDeviceStatus(Session& session, DeviceType type, DeviceQuery query) const
{
    const DeviceEntry* device = Find(type);
    if (!device)
        return 0;
    switch (query) {
    case DeviceQuery::Availability: {
        using enum records::FinisherStatus;
        const bool usable = device->available && !std::ranges::count(UnusableStates, device->state);
        return static_cast<int>(usable ? Ready : Unusable);
    }
    case DeviceQuery::State: return device->state;
    case DeviceQuery::Activity: return device->activity;
    case DeviceQuery::Errors: return device->errorCount > 0 ? ErrorBits(session, device->id) : 0;
    case DeviceQuery::Warnings:
        return device->warningCount > 0 ? WarningBits(session, device->id) : 0;
    case DeviceQuery::Waitings:
        return device->waitingCount > 0 ? WaitingBits(session, device->id) : 0;
    }
    return 0;
}

int GetDeviceInfo(Session& session, int id, int attribute)
{
    if (!session.IsBound() || jvx::IsTextAttribute(attribute))
        return -1;
    CallLog& log = session.Log();
    AttributeSlots slot = {attribute};
    session.BeginCall("JvxGetDeviceInfo");
    log.Field("device_id", id);
    log.Field("attr_cnt", 1);
    log.Field("attrid", attribute);
    const int result = session.Jvx().JvxGetDeviceInfo(session.Id(), id, 1, slot.Ids(),
                                                      slot.Values(), slot.Results());
    log.Output();
    log.Field("device_value", slot.Integer(attribute));
    log.Field("device_res", slot.Result(attribute));
    return Answered(session.EndCall(result)) ? slot.Integer(attribute) : -1;
}

} // namespace controllerlink
