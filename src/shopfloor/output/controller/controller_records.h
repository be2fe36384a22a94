// What a run for the printer controller tells the print engine about the job and each of its files.
#pragma once

#include "records/controller_handoff.h"
#include "records/printer_options.h"
#include "records/stored_image.h"

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::output {

class RunContext;

/// For a job of `files` files, banners included. It is not marked pending.
[[nodiscard]] records::ControllerPrintHeader WriteSharedPrintHeader(RunContext& run, int files,
                                                                    int sets, int mostCopies);

/// The widest paper that the shop has set, in 1/400 inch; 36 inches for a value that is none.
[[nodiscard]] int GetMaxViewerPaperWidth(shell::Station& station, bool allowZero);

/// What `BuildImageFinishing` needs beside the drawing and the options.
struct FinishingDefaults {
    std::uint32_t deliveries; ///< `PrintRequest::foldDefaults`.
    int foldChoice = 0;       ///< Without those: 1 and 2 are the belts, 3 the second delivery.
    int rollWidth = 0;        ///< `GetMaxViewerPaperWidth`, with zero allowed.
};

/// A banner's `BannerLength` must be in 1/1000 inch.
[[nodiscard]] records::FILE_ENTRY_STRUCT BuildImageFinishing(const records::StoredImage& drawing,
                                                             const records::PrinterOptions& options,
                                                             const FinishingDefaults& defaults,
                                                             bool banner);

} // namespace shopfloor::output
