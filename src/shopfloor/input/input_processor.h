// Opens the drawings of the main program, and converts them into what can be shown and printed.
//
//     shopfloor::InputProcessor input(configuration);
//     input.DetectImageFile(*drawing);
//     if (input.ConvertImage(drawing).ready) ...
#pragma once

#include "graphics/drawing/drawing_file.h"
#include "shopfloor/input/conversion_result.h"
#include "shopfloor/input/input_hooks.h"

#include <memory>
#include <span>

namespace shopfloor {

class Configuration;
class DwgLibraries;

/// A program has one, for all its jobs and queues, and uses it on its main thread. It follows
/// changes of the configuration, which must outlive it.
class InputProcessor {
public:
    /// Also registers the file-processing keys.
    explicit InputProcessor(Configuration& configuration);
    ~InputProcessor();

    [[nodiscard]] InputHooks& Hooks();

    /// For the functions of graphics/drawing that open this drawing themselves.
    [[nodiscard]] graphics::OpenOptions OpenOptionsFor(const records::Image& drawing) const;
    /// Sets `FileFormat` from the file's content and name.
    void DetectImageFile(records::Image& drawing) const;
    /// Opens a detected drawing; `Image::Close` closes it. A failure is told to the operator, makes
    /// the format `None`, and gives false.
    bool OCXValidatePImage(records::Image& drawing) const;
    /// Opens a drawing for a window that shows what it holds, and says whether it could. One that
    /// cannot be opened, its file gone or unreadable, keeps its format, so that the window still
    /// shows what its record holds and gives the job no drawing of unknown kind.
    bool OpenQuietly(records::Image& drawing) const;

    /// Opens, pre-processes and converts a drawing that is marked for printing, and settles its
    /// paper and orientation. The drawing then names the converted file, and further pages follow
    /// it in its job (conversion_job.h). For a layered document, `drawing` is made to point at its
    /// page. Failures are told, not thrown. The pass-through rules are for the caller to ask.
    ///
    /// A call that arrives while another is waiting for its converter is refused.
    [[nodiscard]] ConversionResult ConvertImage(records::Image*& drawing);
    [[nodiscard]] bool IsConverting() const;

    /// Plots CAD drawings in one run of the batch-plot program, and converts the plots. Gives 0, 1
    /// (cancelled, or a file could not be written or converted), 2 (a plot is missing), 3 (a plot
    /// is of no known format) or 4 (the program did not run, or another conversion is under way).
    [[nodiscard]] int WriteTarnixBatchPlotFiles(std::span<records::Image* const> drawings);

    /// While one lives, the choice to skip all missing CAD files holds from drawing to drawing.
    class ConvertAllPass {
    public:
        explicit ConvertAllPass(InputProcessor& input);
        ConvertAllPass(const ConvertAllPass&) = delete;
        ConvertAllPass& operator=(const ConvertAllPass&) = delete;
        ~ConvertAllPass();

    private:
        InputProcessor& input_;
    };

    /// The outside CAD converters (cad/dwg_libraries.h). They are bound at their first use.
    [[nodiscard]] DwgLibraries& Dwg();

private:
    class Dispatcher;
    std::unique_ptr<Dispatcher> dispatcher_;
};

} // namespace shopfloor
