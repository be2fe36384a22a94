// The outside converters of CAD drawings. Either can be there without the other.
#pragma once

#include "shopfloor/input/cad/dwg_conversion_library.h"
#include "shopfloor/input/cad/dwg_processing_library.h"

namespace shopfloor {

class DwgLibraries {
public:
    explicit DwgLibraries(ConversionContext& context) : context_(context) {}

    /// Binds those that are not bound yet. False when there is neither.
    bool LoadDwgConverterLibrary();

    /// Each is null unless it is bound.
    [[nodiscard]] DwgConversionLibrary* Conversion() const { return conversion_.get(); }
    [[nodiscard]] DwgProcessingLibrary* Processing() const { return processing_.get(); }
    [[nodiscard]] dwg::Flags& Flags() { return flags_; }

    /// Before each drawing. With `sameRun`, the choice to skip all missing files still holds.
    void ResetFlags(bool sameRun);

    /// Converts with the processing library, or else the other, and switches the drawing to the
    /// result. Gives a ConversionCode.
    [[nodiscard]] int RunDwgConversion(records::TarnixPlotSettings& settings,
                                       records::Image& drawing);

private:
    void ConvertToOutput(records::TarnixPlotSettings& settings, records::Image& drawing);

    ConversionContext& context_;
    dwg::Flags flags_;
    std::unique_ptr<DwgProcessingLibrary> processing_;
    std::unique_ptr<DwgConversionLibrary> conversion_;
};

} // namespace shopfloor
