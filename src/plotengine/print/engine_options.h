// What an engine is started with, the parties outside it that it works with, and what the sets
// that it makes itself start from.
#pragma once

#include "platform/message_window.h"
#include "records/destination.h"
#include "records/image.h"
#include "records/printing_set.h"

#include <memory>

namespace plotengine {

class ControllerLink;
class EngineDisplay;
class PlotterDevice;

inline constexpr std::uint32_t DefaultBandMemory = 1 << 20;

/// Sent to the host's window after every sheet. `wParam` is 1 when a collated set was given up.
inline constexpr std::uint32_t SheetDoneMessage = platform::UserMessage + 8;

/// Where the builds of the engine differ. The defaults are those of PlotEngine3.
struct EngineBuild {
    /// Above 0: replaces the resolution of every set.
    int fixedResolution = 0;
    std::uint32_t largestControllerBandMemory = 64 << 20;
    /// A job whose roll is declined also loses the sheets that are kept for reprinting.
    bool declineDropsKeptSheets = true;
};

/// The band memory of every set that goes to the printer controller, by the memory that is free.
[[nodiscard]] std::uint32_t ControllerBandMemory(std::uint64_t availableBytes,
                                                 const EngineBuild& build);

struct AccountingSwitches {
    bool on = false;
    bool sets = false;
    bool drawings = false;
};

/// The print options of a set that the engine makes itself.
[[nodiscard]] records::PrinterOptions DefaultPrintOptions();
/// The drawing that the engine's own sets start from: 36 by 24 inches of bond, unscaled.
[[nodiscard]] records::Image InitRefImage();
/// The settings that hold outside any set. The station's registry may forbid rotation.
[[nodiscard]] records::PRINTING_SET DefaultEngineSettings();

struct EngineOptions {
    EngineBuild build;
    /// Each set brings its own; a set's band memory that is too small falls back on this one's.
    records::PRINTING_SET settings = DefaultEngineSettings();
    /// The device's interface level or the output kind. Any other value leaves it to the probe.
    records::Destination deviceInterface = records::Destination::None;
    std::string swapFolder;
    std::string patternFile;
    AccountingSwitches accounting;
    platform::WindowId hostWindow = 0;
    /// How long a plotter is given to right itself before lost sheets are sent again.
    std::chrono::milliseconds recoveryPause{1500};

    // Each of these may be null.
    std::shared_ptr<PlotterDevice> device;
    std::shared_ptr<ControllerLink> controller;
    std::shared_ptr<EngineDisplay> display;

    /// The output kind: with no valid `deviceInterface` and no device, the printer controller.
    [[nodiscard]] records::Destination OutputFlags() const;
};

} // namespace plotengine
