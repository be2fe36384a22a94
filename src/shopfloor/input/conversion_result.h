// How a conversion ended.
#pragma once

namespace shopfloor {

/// The codes that all converters share. Each may give others of its own, and reuse 4 and 5.
enum ConversionCode : int {
    Converted = 0,
    ConversionStopped = 1, ///< Cancelled, or failed.
    ConverterMissing = 2,
    NoOutputName = 3,
    NothingConverted = 4, ///< Busy, not marked for printing, or of a type without a converter.
    Preprocessed = 5,
};

struct ConversionResult {
    int code = NothingConverted;
    /// Go by this, not by the code, which is 5 both for some successes and for some failures.
    /// Formats that need no conversion but have no renderer, such as DWF, are ready too: ask
    /// graphics::IsRenderedFormat before printing.
    bool ready = false;
    /// The operator stopped it.
    bool cancelled = false;
};

} // namespace shopfloor
