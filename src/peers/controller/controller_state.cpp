#include "peers/controller/controller_state.h"

#include "jvx/account.h"
#include "jvx/devices.h"
#include "platform/error.h"

#include <fmt/format.h>

namespace peers {
namespace {

using controllerlink::DeviceType;
namespace Device = controllerlink::DeviceAttribute;

constexpr int AbsentState = 850;
constexpr int TakesJobs = 940;

Attributes FeedAttributes(const SimulatedFeed& feed)
{
    using namespace controllerlink::FeedAttribute;
    return {{Kind, feed.kind}, {MediaSize, feed.mediaSize}, {Number11202, 0},
            {Number11203, 0},  {MediaType, feed.mediaType}, {State, feed.state},
            {Number1210, 0}};
}

int AddDevice(ControllerState& state, DeviceType type, int parent, bool present = true)
{
    const int id = static_cast<int>(state.devices.size());
    const std::string kind = controllerlink::GetCodeText(static_cast<int>(type));
    state.devices[id] = {
        {Device::Type, static_cast<int>(type)},
        {Device::Parent, parent},
        {Device::Available, present ? JVX_TRUE : JVX_FALSE},
        {Device::Stopped, JVX_FALSE},
        {Device::Activity, controllerlink::IdleState},
        {Device::State, present ? controllerlink::IdleState : AbsentState},
        {Device::ErrorCount, 0},
        {Device::WarningCount, 0},
        {Device::WaitingCount, 0},
        {Device::Name, kind},
        {Device::Text, "Simulated " + kind},
        {Device::Description, kind},
    };
    return id;
}

/// Every controller lists the same tree; a device that is not fitted is marked so.
void AddFixedDevices(ControllerState& state, bool folder)
{
    const auto ofFolder = [](int type) {
        using namespace jvx::DeviceType;
        return type == Folder || type == Reinforcer || type == Belts || type == Punch;
    };
    for (const jvx::DeviceRow& row : jvx::DeviceTree) {
        const auto parent =
            std::ranges::find(jvx::DeviceTree, row.parentType, &jvx::DeviceRow::type);
        AddDevice(state, DeviceType(row.type), static_cast<int>(parent - jvx::DeviceTree.begin()),
                  folder || !(ofFolder(row.type) || ofFolder(row.parentType)));
    }
}

/// A unit with one input, and an output for each bin.
void AddUnitWithBins(ControllerState& state, DeviceType type, int bins)
{
    if (bins <= 0)
        return;
    const int unit = AddDevice(state, type, state.DeviceId(DeviceType::PrinterEngine));
    AddDevice(state, DeviceType::Input, unit);
    while (bins-- > 0)
        AddDevice(state, DeviceType::Output, unit);
}

} // namespace

ControllerState::ControllerState(const ControllerOptions& options) : version(options.version)
{
    const auto builtIn = jvx::BuiltInAccount::Load();
    accounts = {{"Anonymous", ""}, {builtIn.user, builtIn.password}};
    for (int number = 0; const SimulatedFeed& feed : options.feeds)
        feeds[++number] = FeedAttributes(feed);

    AddFixedDevices(*this, options.folder);
    AddUnitWithBins(*this, DeviceType::HighCapacityStacker, options.stackerBins);
    AddUnitWithBins(*this, DeviceType::SorterUnit, options.sorterBins);
    devices[DeviceId(DeviceType::GlobalSystem)][Device::OfSystem] = TakesJobs;
    devices[DeviceId(DeviceType::PrinterEngine)][Device::Name] = options.printer;
    devices[DeviceId(DeviceType::PrinterEngine)][Device::OfEngine] = 0;
    devices[DeviceId(DeviceType::Scanner)][Device::Name] = options.scanner;
    devices[DeviceId(DeviceType::BeltUnit)][Device::BeltCount] = options.folder ? 2 : 0;
}

int ControllerState::DeviceId(DeviceType type) const
{
    for (const auto& [id, device] : devices) {
        if (std::get<int>(device.at(Device::Type)) == static_cast<int>(type))
            return id;
    }
    throw platform::Error("The controller has no such device.");
}

int ControllerState::AddJob(const std::string& name, int drawings)
{
    enum { JobName = 20203, SegmentCount = 217, SegmentNumber = 10601, SegmentName = 30605 };
    const int id = jobs.empty() ? 1 : jobs.rbegin()->first + 1;
    SimulatedJob& job = jobs[id];
    job.attributes = {
        {controllerlink::JobIdAttribute, id}, {JobName, name}, {SegmentCount, drawings}};
    for (int number = 1; number <= drawings; ++number)
        job.segments.push_back(
            {{SegmentNumber, number}, {SegmentName, fmt::format("Drawing {}", number)}});
    dataItems[fmt::format("/logging/jobs/{}", id)] = fmt::format("{}\t{}\n", name, drawings);
    return id;
}

} // namespace peers
