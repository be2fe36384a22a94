// The operations of JVX_Control_Class on its feeds and devices.

#include "controllerlink/control/jvx_control.h"
#include "platform/text.h"

namespace controllerlink {
namespace {

template <class Entry>
std::optional<Entry> Numbered(std::span<const Entry> entries, int number)
{
    if (number < 1 || number > std::ssize(entries))
        return std::nullopt;
    return entries[number - 1];
}

} // namespace

bool JVX_Control_Class::RefreshAll()
{
    const Lock lock(mutex_);
    session_.ReadCallDelay();
    const bool devicesRead = RefreshDevices();
    return RefreshFeeds() && devicesRead;
}

bool JVX_Control_Class::RefreshFeeds()
{
    return Locked([&] { return !recordMode_ && feeds_.RefreshFeeds(session_); });
}

bool JVX_Control_Class::RefreshFeedEntry(int number)
{
    return Locked([&] { return feeds_.RefreshFeedEntry(session_, number); });
}

bool JVX_Control_Class::RefreshDevices()
{
    const Lock lock(mutex_);
    if (recordMode_ || !devices_.RefreshDevices(session_))
        return false;
    IdentifyModels();
    return true;
}

bool JVX_Control_Class::RefreshDeviceEntry(int id)
{
    const Lock lock(mutex_);
    if (!devices_.RefreshDeviceEntry(session_, id))
        return false;
    IdentifyModels();
    return true;
}

Model JVX_Control_Class::KnownModel(std::string_view name) const
{
    const Model model = ModelOfName(name);
    return model <= build_.newestModel ? model : NoModel;
}

void JVX_Control_Class::IdentifyModels()
{
    for (const DeviceEntry& device : devices_.Entries()) {
        const Model model = KnownModel(device.name);
        if (device.type == DeviceType::PrinterEngine && model != NoModel)
            printerModel_ = model;
        else if (device.type == DeviceType::Scanner)
            scannerModel_ = model;
    }
}

void JVX_Control_Class::LoadStatusRecord(const records::ZkpControllerStatus& status)
{
    const Lock lock(mutex_);
    recordMode_ = true;
    printerModel_ = Model(status.PrinterModel);
    scannerModel_ = Model(status.ScannerModel);
    feeds_.Load(status.LoadedFeeds());
    devices_.Load(status);
}

std::optional<records::ZkpControllerStatus> JVX_Control_Class::BuildStatusRecord()
{
    using records::FinisherStatus;
    const Lock lock(mutex_);
    if (!LiveOrRecord())
        return std::nullopt;

    records::ZkpControllerStatus status;
    status.PrinterModel = printerModel_;
    status.ScannerModel = scannerModel_;
    status.FeedCount =
        static_cast<std::uint32_t>(std::min(feeds_.Entries().size(), status.MaxFeeds));
    std::copy_n(feeds_.Entries().begin(), status.FeedCount, status.Feeds.begin());

    const auto finisher = [&](Unit unit) {
        const auto state = FinisherStatus(GetUnitStatus(unit, DeviceQuery::Availability));
        status.FinisherCount += state == FinisherStatus::Ready;
        return state;
    };
    const auto bins = [&](Unit unit) {
        const int count = GetFinisherCount(unit);
        status.FinisherCount += count >= 0;
        return count;
    };
    status.FoldingUnit = finisher(Unit::Folder);
    status.PunchingUnit = finisher(Unit::Punch);
    status.ReinforcementUnit = finisher(Unit::Reinforcer);
    status.EngineState = GetUnitStatus(Unit::PrinterEngine, DeviceQuery::State);
    status.ScannerState = GetUnitStatus(Unit::Scanner, DeviceQuery::State);
    status.ControllerState = GetUnitStatus(Unit::SystemController, DeviceQuery::State);
    status.SystemAttribute = GetSystemAttribute();
    status.BeltUnit = bins(Unit::Belt);
    status.StackerUnits = bins(Unit::Stacker);
    status.SorterUnits = bins(Unit::Sorter);
    // A connection lost half way would have made the finishers look absent.
    return LiveOrRecord() ? std::optional(status) : std::nullopt;
}

int JVX_Control_Class::GetFeedCount()
{
    return Locked([&] { return LiveOrRecord() ? static_cast<int>(feeds_.Entries().size()) : -1; });
}

std::optional<FeedEntry> JVX_Control_Class::GetFeedEntry(int number)
{
    return Locked(
        [&] { return LiveOrRecord() ? Numbered(feeds_.Entries(), number) : std::nullopt; });
}

int JVX_Control_Class::CountFeeds1270()
{
    return Locked([&] { return feeds_.CountOfKind(RollFeed); });
}

int JVX_Control_Class::CountFeeds1271()
{
    return Locked([&] { return feeds_.CountOfKind(TrayFeed); });
}

int JVX_Control_Class::GetDeviceCount()
{
    const Lock lock(mutex_);
    return TestConnection() ? static_cast<int>(devices_.Entries().size()) : -1;
}

std::optional<DeviceEntry> JVX_Control_Class::GetDeviceEntry(int number)
{
    const Lock lock(mutex_);
    return TestConnection() ? Numbered(devices_.Entries(), number) : std::nullopt;
}

std::optional<DeviceEntry> JVX_Control_Class::GetDeviceEntryById(int id)
{
    const Lock lock(mutex_);
    const auto entries = devices_.Entries();
    const auto device = std::ranges::find(entries, id, &DeviceEntry::id);
    return TestConnection() && device != entries.end() ? std::optional(*device) : std::nullopt;
}

int JVX_Control_Class::GetDeviceInfo(int id, int attribute)
{
    return Locked([&] { return controllerlink::GetDeviceInfo(session_, id, attribute); });
}

int JVX_Control_Class::AttributeOfFirst(DeviceType type, int attribute)
{
    const Lock lock(mutex_);
    const DeviceEntry* device = devices_.Find(type);
    return device ? GetDeviceInfo(device->id, attribute) : -1;
}

int JVX_Control_Class::GetSystemAttribute()
{
    return AttributeOfFirst(DeviceType::GlobalSystem, DeviceAttribute::OfSystem);
}

int JVX_Control_Class::GetEngineAttribute()
{
    return AttributeOfFirst(DeviceType::PrinterEngine, DeviceAttribute::OfEngine);
}

int JVX_Control_Class::GetDeviceStatus(DeviceType type, DeviceQuery query)
{
    const Lock lock(mutex_);
    return LiveOrRecord() ? devices_.GetDeviceStatus(session_, type, query) : -1;
}

bool JVX_Control_Class::IsUnitAvailable(DeviceType type)
{
    return Locked([&] { return LiveOrRecord() && devices_.IsUnitAvailable(type); });
}

int JVX_Control_Class::GetUnitStatus(Unit unit, DeviceQuery query)
{
    const Lock lock(mutex_);
    const DeviceType type = DeviceTypeOf(unit);
    return IsUnitAvailable(type) ? devices_.GetDeviceStatus(session_, type, query) : 0;
}

int JVX_Control_Class::FindUnit(Unit unit)
{
    const Lock lock(mutex_);
    const DeviceEntry* device = TestConnection() ? devices_.Find(DeviceTypeOf(unit)) : nullptr;
    return device ? static_cast<int>(device - devices_.Entries().data()) : -1;
}

int JVX_Control_Class::CountSubUnits(DeviceType type)
{
    return Locked([&] { return LiveOrRecord() ? devices_.CountSubUnits(type) : -1; });
}

int JVX_Control_Class::GetFinisherCount(Unit unit)
{
    const bool hasBins = unit == Unit::Belt || unit == Unit::Stacker || unit == Unit::Sorter;
    return hasBins ? CountSubUnits(DeviceTypeOf(unit)) : -1;
}

Model JVX_Control_Class::GetPrinterModel()
{
    return Locked([&] { return LiveOrRecord() ? printerModel_ : NoModel; });
}

Model JVX_Control_Class::GetScannerModel()
{
    return Locked([&] { return LiveOrRecord() ? scannerModel_ : NoModel; });
}

std::optional<std::string> JVX_Control_Class::TextOfFirst(DeviceType type)
{
    constexpr std::size_t LongestText = 64;
    const Lock lock(mutex_);
    if (!TestConnection())
        return std::nullopt;
    const DeviceEntry* device = devices_.Find(type);
    return std::string(device ? platform::CutUtf8(device->text, LongestText) : "");
}

std::optional<std::string> JVX_Control_Class::GetPrinterText()
{
    return TextOfFirst(DeviceType::PrinterEngine);
}

std::optional<std::string> JVX_Control_Class::GetScannerText()
{
    return TextOfFirst(DeviceType::Scanner);
}

} // namespace controllerlink
