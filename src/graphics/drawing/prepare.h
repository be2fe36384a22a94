// Getting a drawing ready to be shown or printed: open it, convert it or expand its page, and
// settle its paper and orientation.
#pragma once

#include "graphics/drawing/drawing_file.h"

namespace graphics {

/// A converter may give codes of its own beside these.
enum class PrepareResult : int {
    Ready = 0,
    NotReady = 4,
    /// The pre-processor ran, and nothing else went wrong.
    Preprocessed = 5,
};

/// The steps that belong to the layers above. Each may be empty.
struct PrepareOptions {
    OpenOptions open;
    /// Runs on the opened drawing and may replace its file. True when a program was run.
    std::function<bool(records::Image&)> preprocess;
    /// Converts a drawing that is neither rendered as it is nor a layered document.
    std::function<PrepareResult(records::Image&)> convert;
    /// The first page of a layered document, with its members; null on failure.
    std::function<std::unique_ptr<records::Image>(const records::Image& document)> loadPage;
    /// Chooses the paper for the drawing.
    std::function<void(records::Image&)> choosePaper;
    /// Whether it is asked for drawings that have no `PaperRule` of their own.
    bool autoPaperSize = false;
};

/// Failures to open are told to the operator. For a layered document, `drawing` is made to point
/// at its page, which the document owns. A caller that a converter's messages can enter again
/// admits one preparation at a time itself.
[[nodiscard]] PrepareResult PrepareImageForRender(records::Image*& drawing,
                                                  const PrepareOptions& options = {});

/// Whether commands that change a drawing must be disabled because it is a member of a layered
/// document or of its page.
[[nodiscard]] bool DisableForContainerPage(const records::Image& drawing);

} // namespace graphics
