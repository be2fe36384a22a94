// The engine's windows, as its print thread sees them.
#pragma once

#include "plotengine/device/page_transfer.h"
#include "records/media.h"

#include <string>

namespace plotengine {

/// How far a set has come.
struct SetProgress {
    int setsDone = 0;
    int setsLeft = 0;
    int sheetsDone = 0;
    int sheetsLeft = 0;
    std::string startTime;
    std::string elapsedTime;
    std::string remainingTime;
};

struct PrintProgress {
    PrintStage stage = PrintStage::Rasterising;
    records::Destination output = records::Destination::None;
    std::string file;
    std::string job;
    records::Media media = records::Media::None;
    std::optional<int> roll; ///< From 1; 0 for the manual feed; none without a choice of rolls.
    int copies = 0;
    double width = 0; ///< Inches.
    double length = 0;
    SetProgress set;
};

/// Called from the print thread; no call waits for the windows.
class EngineDisplay {
public:
    virtual ~EngineDisplay() = default;

    /// Opens the progress window unless it is open, and forgets a request to stop.
    virtual void MakePrintDialog() = 0;
    virtual void KillPrintDialog() = 0;
    /// False once the operator has asked to stop.
    [[nodiscard]] virtual bool UpdatePrintJob(const PrintProgress& progress) = 0;

    /// The busy dialog, while a job goes to the printer controller.
    virtual void ShowSending(const std::string& job) = 0;
    virtual void HideSending() = 0;
};

} // namespace plotengine
