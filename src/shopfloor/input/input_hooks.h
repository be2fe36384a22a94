// What the program around it lends to input processing. Every hook may be empty: conversions need
// no window. Messages go through platform::Show.
#pragma once

#include "platform/messenger.h"
#include "platform/progress.h"
#include "records/image.h"

#include <functional>
#include <memory>

namespace records {
struct TarnixPlotSettings;
}

namespace shopfloor {

enum class ConversionKind {
    Preprocessor,
    CalComp,
    Hpgl,
    PostScript,
    Dwg,
    PlotEngine, ///< CGM and DGN.
    Zmf,
    BatchPlot,
};

/// A piece of work that begins, and can be watched and cancelled.
struct ConversionStep {
    ConversionKind kind;
    std::string path;
    std::string outputFolder = {}; ///< Of a pre-processor or a PostScript converter.
};

struct InputHooks {
    /// The step ends when the result is destroyed. Reports carry a percentage as `itemDone`, or,
    /// while an outside program runs, no `itemSize`; `item` is the line to show.
    std::function<std::unique_ptr<platform::Progress>(const ConversionStep&)> watch;
    std::function<void(const std::string& page, const std::string& title)> showHelpPage;

    /// Asks where a font or reference of a CAD drawing is. Ok tries `path` as it was changed,
    /// Cancel gives up the drawing, and any other answer goes on without the file.
    std::function<platform::Answer(std::string& path)> askForCadFile;
    /// A CAD drawing, or a pass over all of a job's, begins: earlier answers no longer hold.
    std::function<void()> startCadRun;
    /// Runs the file-processing sheet for the CAD converter, and gives its end code.
    std::function<int(records::Image&, records::TarnixPlotSettings&)> runCadSheet;
};

} // namespace shopfloor
