#include "shopfloor/shell/lan_link.h"

#include "lanlink/exports.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/station.h"
#include "platform/text.h"
#include "records/codec.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace shopfloor::shell {
namespace {

using records::StationRecord;

constexpr int LinkVersion = 1;
/// The computer name as other stations see it.
constexpr std::size_t LongestStationName = 15;
constexpr int TableEntries = 100;

using StationBytes = std::array<std::uint8_t, StationRecord::StoredSize>;

StationBytes Stored(const StationRecord& record)
{
    StationBytes bytes{};
    std::ranges::copy(records::Encode(record), bytes.begin());
    return bytes;
}

/// The watcher of the file being sent. The link calls back on the sending thread, within SendFile.
thread_local platform::Progress* sendingWatcher = nullptr;

int ReportProgress(const char* path, unsigned long sent, unsigned long size, int)
{
    if (!sendingWatcher)
        return 1;
    platform::ProgressState state;
    state.item = path ? path : "";
    state.itemDone = sent;
    state.itemSize = size;
    return sendingWatcher->Report(state) ? 1 : 0;
}

/// The address word of a station record in dotted form: its bytes are in network order.
std::string DottedOfStored(std::uint32_t word)
{
    return fmt::format("{}.{}.{}.{}", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF,
                       word >> 24);
}

} // namespace

std::string StationQueueLine(const StationRecord& station, std::uint32_t rival)
{
    std::string line = fmt::format("{}-{}", station.StationName, station.QueueName);
    if (rival == 0 || !StationRecord::IsAddress(station.Address))
        return line;
    // A second claim from the listed address itself may be that station with new settings, or a
    // stranger sending in its name: nothing tells two stations apart there.
    if (rival == station.Address)
        return line + fmt::format(" (claimed twice; prints go to {} as first heard)",
                                  DottedOfStored(station.Address));
    line += fmt::format(" (claimed by two stations; prints go to {}, not {})",
                        DottedOfStored(station.Address), DottedOfStored(rival));
    return line;
}

std::optional<StationRecord> RememberedStation(const PrintValues::NetworkPrinter& stored)
{
    if (std::ranges::all_of(stored, [](std::uint8_t byte) { return byte == 0; }))
        return std::nullopt;
    return platform::Guarded(std::optional<StationRecord>(),
                             [&] { return std::optional(records::Decode<StationRecord>(stored)); });
}

std::string QueueKeyOf(const StationRecord& station)
{
    return platform::ToUpper(station.StationName) + "/" + platform::ToUpper(station.QueueName);
}

std::vector<PrinterListEntry> PrinterList(const std::vector<StationRecord>& stations,
                                          records::Destination installed,
                                          const std::vector<std::uint32_t>& rivals)
{
    std::vector<PrinterListEntry> entries;
    for (std::size_t index = 1; const StationRecord& station : stations) {
        if (station.Address <= StationRecord::SenderAddress)
            break;
        if (records::HasAny(static_cast<records::Destination>(station.Flags), installed)) {
            const std::uint32_t rival = index <= rivals.size() ? rivals[index - 1] : 0;
            entries.push_back({PrinterListEntry::FirstCommand + static_cast<int>(index),
                               StationQueueLine(station, rival),
                               StationRecord::IsAddress(station.Address)});
        }
        ++index;
    }
    return entries;
}

StationRecord LanLink::OwnRecord(records::Destination installedOutputs)
{
    StationRecord own;
    own.Address = StationRecord::SenderAddress;
    own.StationName = std::string(platform::CutUtf8(platform::MachineName(), LongestStationName));
    own.Folder = fmt::format(R"(\\{}\D$\INCOMING\INCOMING.Q)", own.StationName);
    own.ReceiveTime = static_cast<std::uint32_t>(installedOutputs);
    own.ServingFlag = 1;
    return own;
}

std::optional<LanLink> LanLink::Bind(records::Destination installedOutputs,
                                     const std::string& library)
{
    const auto module = platform::Module::Load(library);
    if (!module)
        return std::nullopt;
    const auto version = module->Find<decltype(Version)>("Version");
    const auto setInformation = module->Find<decltype(SetInformation)>("SetInformation");
    if (!version || version() != LinkVersion || !setInformation) {
        platform::LogError(
            fmt::format("{} is not a LAN link of version {}.", library, LinkVersion));
        return std::nullopt;
    }
    if (!setInformation(Stored(OwnRecord(installedOutputs)).data())) {
        platform::LogError("The LAN link could not start; no other station is offered.");
        return std::nullopt;
    }
    return LanLink(*module);
}

std::vector<StationRecord> LanLink::Stations() const
{
    std::vector<StationRecord> stations;
    const auto copy = library_.Find<decltype(CopyStationEntry)>("CopyStationEntry");
    StationBytes bytes{};
    for (int index = 1; copy && index < TableEntries && copy(index, bytes.data()); ++index)
        stations.push_back(records::Decode<StationRecord>(bytes));
    return stations;
}

std::vector<std::uint32_t> LanLink::Rivals(std::size_t count) const
{
    const auto rival = library_.Find<decltype(StationRival)>("StationRival");
    std::vector<std::uint32_t> rivals(count);
    for (std::size_t index = 0; rival && index < count; ++index)
        rivals[index] = rival(static_cast<int>(index + 1));
    return rivals;
}

bool LanLink::AnnounceQueue(const records::QueueShareRecord& queue, bool enable) const
{
    const auto set = library_.Find<decltype(SetQueueInformation)>("SetQueueInformation");
    if (!set)
        return false;
    try {
        return set(records::Encode(queue).data(), enable ? 1 : 0) == 1;
    } catch (const platform::Error& failure) {
        // A folder path too long for the record: the other stations cannot be told of it.
        platform::LogError(
            fmt::format("The queue {} is not shared: {}", queue.Name, failure.what()));
        return false;
    }
}

int LanLink::CheckAccess(const StationRecord& queue, const std::string& password) const
{
    const auto check = library_.Find<decltype(::CheckAccess)>("CheckAccess");
    return check ? check(Stored(queue).data(), password.c_str()) : 0;
}

bool LanLink::AddPollAddress(const std::string& address, bool remember) const
{
    const auto add = library_.Find<decltype(::AddPollAddress)>("AddPollAddress");
    return add && add(address.c_str(), remember ? 1 : 0) != 0;
}

bool LanLink::RequestWebList(const std::string& folder) const
{
    const auto request = library_.Find<decltype(::RequestWebList)>("RequestWebList");
    return request && request(nullptr, folder.c_str()) != 0;
}

LanLink::FileSender LanLink::SenderTo(const StationRecord& queue) const
{
    const auto send = library_.Find<decltype(SendFile)>("SendFile");
    const auto progress = library_.Find<decltype(SetProgressFun)>("SetProgressFun");
    return [send, progress, entry = Stored(queue)](const std::string& path, int job,
                                                   platform::Progress* watcher) {
        if (!send)
            return -4;
        if (progress)
            progress(&ReportProgress, 0);
        sendingWatcher = watcher;
        const int result = send(path.empty() ? nullptr : path.c_str(), entry.data(), job);
        sendingWatcher = nullptr;
        return result;
    };
}

} // namespace shopfloor::shell
