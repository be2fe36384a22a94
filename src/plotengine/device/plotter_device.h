// The directly attached plotter and scanner, as the engine and the main program call it.
#pragma once

#include "graphics/rolls/device_rolls.h"
#include "platform/device.h"
#include "records/codec.h"

#include <array>

namespace plotengine {

inline constexpr const char* PlotterDeviceName = "RAZODIZIZ";

/// The control codes, beside the two of graphics::PlotterControl.
namespace DeviceCall {
inline constexpr std::uint32_t GetPlotterMemory = 0x96660004;
inline constexpr std::uint32_t ReleasePlotterMemory = 0x96660008;
inline constexpr std::uint32_t GetBuffer = 0x9666001C; ///< For a page, or for scanning.
inline constexpr std::uint32_t HandOver = 0x96660020;  ///< A page's first band; a scan's end.
inline constexpr std::uint32_t ClearPrintManager = 0x9666002C;
inline constexpr std::uint32_t FollowBand = 0x96660030;
inline constexpr std::uint32_t ShowSheetText = 0x96660040;
inline constexpr std::uint32_t StartScan = 0x96660044;
inline constexpr std::uint32_t ReadScanStatus = 0x96660048;
inline constexpr std::uint32_t EndScanRun = 0x9666004C;
inline constexpr std::uint32_t GetJobIds = 0x96660080;
inline constexpr std::uint32_t ProbeInterface = 0x96660084;
inline constexpr std::uint32_t EndCopierScan = 0x966600AC;
inline constexpr std::uint32_t ShowNextFileName = 0x966600C0;
} // namespace DeviceCall

inline constexpr std::size_t InterfaceProbeSize = 4;
inline constexpr std::size_t ScannerProbeSize = 28;
inline constexpr std::size_t PlotterMemoryRequestSize = 12;

/// The numbers of the device's last finished jobs; 0 where there is none.
using FinishedJobs = std::array<std::uint16_t, 16>;

/// The word of the plotter's memory in which it reports on the pages that it has accepted. Both
/// sides change it.
class PlotterStatusWord {
public:
    static constexpr std::size_t MemorySize = 16;
    static constexpr std::uint32_t AllDone = 0x08;
    static constexpr std::uint32_t PagesLost = 0x40;

    explicit PlotterStatusWord(platform::SharedMemory memory);

    [[nodiscard]] std::uint32_t Read() const;
    void Set(std::uint32_t bits) const;
    void Clear(std::uint32_t bits) const;

private:
    [[nodiscard]] std::uint32_t& Word() const;

    platform::SharedMemory memory_;
};

/// Several threads may use one, and several processes may each open theirs.
class PlotterDevice final : public graphics::PlotterControl {
public:
    /// Null when the station has no device.
    static std::shared_ptr<PlotterDevice> Open();

    /// The interface level that the probe found: `Marjel`, `Qyv` or else `Xerox`.
    [[nodiscard]] records::Destination Level() const { return level_; }

    bool Control(std::uint32_t code, platform::ByteSpan buffer) override;

    /// Sends a record and takes the device's answer into it. A failure leaves it as it was.
    template <records::StoredRecord Record>
    bool Exchange(std::uint32_t code, Record& record)
    {
        platform::Bytes buffer = records::Encode(record);
        if (!Control(code, buffer))
            return false;
        record = records::Decode<Record>(buffer);
        return true;
    }

    /// The buffer behind the `Answer` of a job record. Throws unless it has `size` bytes.
    [[nodiscard]] platform::SharedMemory Buffer(std::uint32_t handle, std::size_t size) const;

    [[nodiscard]] std::optional<PlotterStatusWord> GetGlobalPlotterMemory();
    bool ReleaseGlobalPlotterMemory();
    [[nodiscard]] std::optional<FinishedJobs> GetJobIDs();

    explicit PlotterDevice(std::unique_ptr<platform::Device> device);

private:
    std::unique_ptr<platform::Device> device_;
    records::Destination level_ = records::Destination::Xerox;
};

} // namespace plotengine
