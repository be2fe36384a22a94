#include "lanlink/station_status.h"

#include "controllerlink/settings.h"
#include "controllerlink/status_record.h"
#include "platform/named_objects.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>

namespace lanlink {
namespace {

constexpr std::chrono::milliseconds ControllerPatience{30'000};
constexpr double InchesPerUnit = 0.0025;

/// The leading whole parts of a dotted address: "10.1.2.3" gives 10, 1 and 2.
std::vector<std::uint8_t> NetworkPartsOf(const std::string& printer)
{
    std::string dotted = printer;
    if (!platform::Ipv4::Parse(dotted)) {
        if (const auto found = platform::LookUpHost(printer))
            dotted = found->address.Dotted();
    }
    const std::size_t lastDot = dotted.rfind('.');
    if (lastDot == std::string::npos)
        return {};
    const auto address = platform::Ipv4::Parse(dotted);
    if (!address)
        return {};
    const auto parts = address->Parts();
    const auto prefixParts =
        static_cast<std::size_t>(std::ranges::count(dotted.substr(0, lastDot), '.')) + 1;
    return {parts.begin(),
            parts.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(prefixParts, 3))};
}

bool StartsWithParts(platform::Ipv4 address, const std::vector<std::uint8_t>& prefix)
{
    const auto parts = address.Parts();
    return !prefix.empty() && std::ranges::equal(std::span(parts).first(prefix.size()), prefix);
}

} // namespace

std::uint32_t StoredAddress(platform::Ipv4 address)
{
    const auto parts = address.Parts();
    return std::uint32_t{parts[0]} | std::uint32_t{parts[1]} << 8 | std::uint32_t{parts[2]} << 16 |
           std::uint32_t{parts[3]} << 24;
}

platform::Ipv4 AddressOfStored(std::uint32_t word)
{
    return platform::Ipv4::FromParts(
        {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
         static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)});
}

StationStatus::StationStatus(graphics::PlotterControl* device)
    : controllerMode_(controllerlink::ControllerKey().Exists()), device_(device)
{}

bool StationStatus::Refresh(StatusArea& area)
{
    if (controllerMode_) {
        const auto status = controllerlink::ReadStatusRecord(ControllerPatience);
        area.fill(0);
        if (!status)
            return false;
        const auto bytes = records::Encode(*status);
        std::ranges::copy(bytes, area.begin());
        return true;
    }
    if (device_) {
        std::array<std::uint8_t, records::StationRecord::DeviceReplySize> reply{};
        std::ranges::copy(std::span(area).first(reply.size()), reply.begin());
        if (device_->Control(graphics::PlotterControl::ReadStatus, reply))
            std::ranges::copy(reply, area.begin());
    }
    return true;
}

std::optional<records::DeviceStatusBlock> StationStatus::DeviceStatus()
{
    const auto block = platform::SharedMemory::OpenExisting(records::DeviceStatusBlock::BlockName);
    if (!block || block->Data().size() < records::DeviceStatusBlock::StoredSize)
        return std::nullopt;
    return records::Decode<records::DeviceStatusBlock>(block->Data());
}

std::optional<std::string> StationStatus::ControllerPrinterAddress()
{
    if (!controllerMode_)
        return std::nullopt;
    return controllerlink::ReadControllerPrinterSettings(controllerlink::TextSetting::Address);
}

std::string StatusText(const records::DeviceStatusBlock& s)
{
    return fmt::format(
        "Content-Type: text/plain\n\nstatus={} printer={} st={} ss={} sg={} sp={} se={} ht={} "
        "hs={} hg={} ts={} tc={} te={} tg={} tt={} tf={} jc={} jr={} jw={:2.1f}in jh={:2.1f}in "
        "jf={} jn={}",
        s.Phase, static_cast<std::uint32_t>(s.Destination), s.Sets, s.SetsDone, s.SetsLeft,
        s.SheetsDoneInSet, s.SheetsPerSet, s.TotalSheets, s.TotalDone, s.TotalSheets - s.TotalDone,
        s.StartTime, s.CurrentTime, s.ElapsedTime, s.RemainingTime, s.PartsDone, s.PartsRemaining,
        s.Copies, s.Roll + 1, s.Width * InchesPerUnit, s.Length * InchesPerUnit, s.FileName,
        s.JobName);
}

std::uint32_t SelectAnnounceAddress(const std::optional<std::string>& printerAddress,
                                    const std::vector<platform::NetworkAdapter>& adapters)
{
    const std::vector<std::uint8_t> prefix =
        printerAddress ? NetworkPartsOf(*printerAddress) : std::vector<std::uint8_t>{};
    for (const platform::NetworkAdapter& adapter : adapters) {
        if (adapter.loopback || !adapter.up)
            continue;
        if (!printerAddress || !StartsWithParts(adapter.address, prefix))
            return StoredAddress(adapter.address);
    }
    return 0;
}

} // namespace lanlink
