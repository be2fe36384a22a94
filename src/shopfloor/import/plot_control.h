// What a plot-control file does to a drawing that is added to a job. Its pen records are applied
// when the drawing is rendered, by plotengine::ApplyJdxPens.
#pragma once

namespace records {
class Image;
struct LABEL_INFO;
struct PrinterOptions;
} // namespace records

namespace shopfloor::importing {

/// Unlike the print engine, the main program also obeys the record on delivery, which changes
/// `options`. False when the file cannot be parsed; the records before the fault stay applied.
bool ApplyJdxToImage(records::Image& drawing, records::PrinterOptions& options,
                     records::LABEL_INFO& textSheet);

} // namespace shopfloor::importing
