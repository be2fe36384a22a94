// What this station tells others of its printer: the status area of its announcements, the answer
// to a status request, and the address it announces.
#pragma once

#include "graphics/rolls/device_rolls.h"
#include "platform/udp.h"
#include "records/device_status_block.h"
#include "records/station_record.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lanlink {

using StatusArea = std::array<std::uint8_t, records::StationRecord::StatusAreaSize>;

class StatusSource {
public:
    virtual ~StatusSource() = default;

    /// Brings `area` up to date. False while a controller's status cannot be read, and the area is
    /// then zero; a plotter device that does not answer leaves it as it was.
    virtual bool Refresh(StatusArea& area) = 0;
    /// The print engine's progress block; none when nobody has made it.
    [[nodiscard]] virtual std::optional<records::DeviceStatusBlock> DeviceStatus() = 0;
    /// The controller's printer address setting, in controller mode.
    [[nodiscard]] virtual std::optional<std::string> ControllerPrinterAddress() = 0;
};

/// The station's own: controller mode when the controller's settings key exists, else the plotter
/// device, when there is one.
class StationStatus final : public StatusSource {
public:
    explicit StationStatus(graphics::PlotterControl* device);

    bool Refresh(StatusArea& area) override;
    std::optional<records::DeviceStatusBlock> DeviceStatus() override;
    std::optional<std::string> ControllerPrinterAddress() override;

private:
    bool controllerMode_;
    graphics::PlotterControl* device_;
};

/// The answer to a status request, without a terminator.
[[nodiscard]] std::string StatusText(const records::DeviceStatusBlock& status);

/// The address to announce, as stored in a station record: in controller mode that of the first
/// adapter that is not on the printer's network, else the first adapter's. Loopback and adapters
/// that are down do not count. 0 when none qualifies, so that receivers take the source address.
[[nodiscard]] std::uint32_t
SelectAnnounceAddress(const std::optional<std::string>& printerAddress,
                      const std::vector<platform::NetworkAdapter>& adapters);

/// An address in the stored order of a station record: its first part in the low byte.
[[nodiscard]] std::uint32_t StoredAddress(platform::Ipv4 address);
[[nodiscard]] platform::Ipv4 AddressOfStored(std::uint32_t word);

} // namespace lanlink
