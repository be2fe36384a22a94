// The printer object: takes one drawing to the engine's output.
#pragma once

#include "plotengine/print/engine_messages.h"
#include "plotengine/print/engine_options.h"
#include "plotengine/print/engine_renderer.h"
#include "plotengine/print/sheet_layout.h"

#include <condition_variable>

namespace plotengine {

/// It belongs to one thread, but for `Interrupt`.
class SHOPFLOOR_API CPrinter : public EngineRenderer {
public:
    /// One that only draws: it touches neither the station nor a device.
    CPrinter();
    CPrinter(EngineOptions options, const EngineMessages& messages);
    virtual ~CPrinter();

    [[nodiscard]] const EngineOptions& Options() const { return options_; }
    [[nodiscard]] records::Destination OutputFlags() const { return output_; }

    /// Prints the drawing as often as its own copies and the set's options say.
    [[nodiscard]] SheetResult Print8845(const SheetOrder& order);
    /// Sends it once. Nothing is thrown: the result says why a sheet did not come out.
    [[nodiscard]] SheetResult OnPrint8845(const SheetOrder& order, int copies);

    /// The set has no more sheets to come; `complete` when none of them is missing.
    void EndSet(std::uint32_t setId, bool complete);

    /// Ends the sheet under way, and all later ones, as cancelled.
    void Interrupt();

protected:
    // The moments of a page for the device at which error recovery steps in.
    virtual void BeforeDeviceCall() {}
    virtual void BeforeHandOver() {}
    virtual void AfterHandOver(const SheetOrder&, int /*jobNumber*/) {}

    /// False when interrupted.
    bool Pause(std::chrono::milliseconds time);

private:
    struct Outputs;

    [[nodiscard]] SheetResult PrintSheet(const SheetOrder& order, int copies);
    [[nodiscard]] bool SendToDevice(PlacedSheet& placed, const SheetOrder& order, int copies);
    void SendToStream(const PlacedSheet& placed, const SheetOrder& order, int copies);
    [[nodiscard]] records::Image Opened(const SheetOrder& order) const;
    [[nodiscard]] graphics::SheetOptions SheetOptionsFor(const SheetOrder& order) const;
    /// The sheet as it is asked for, before a roll is chosen for it.
    [[nodiscard]] PrintProgress ProgressOf(PrintStage stage, const SheetOrder& order,
                                           int copies) const;
    [[nodiscard]] bool UpdatePrintJob(PrintStage stage, const PlacedSheet& placed,
                                      const SheetOrder& order, int copies);
    [[nodiscard]] bool UpdatePrintJob(const PrintProgress& progress);
    void StopIfDeviceAsks();

    EngineOptions options_;
    records::Destination output_ = records::Destination::None;
    std::unique_ptr<Outputs> outputs_;

    std::mutex interruptMutex_;
    std::condition_variable interruption_;
    bool interrupted_ = false;
};

/// The rows of a band that `bandMemory` bytes hold; 0 when that is too little for a band.
[[nodiscard]] int BandRows(std::uint32_t bandMemory, int bytesPerLine);

} // namespace plotengine
