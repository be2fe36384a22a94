// How CAD drawings are plotted: the program's defaults, a job's copy of them, and the decoder
// record of each CAD drawing.
#pragma once

#include "records/codec.h"
#include "records/processing_settings.h"

#include <string>

namespace records {

struct TarnixPlotSettings {
    static constexpr std::size_t StoredSize = 888;

    bool Converted = false;
    bool Loaded = false; ///< Filled from the settings.
    int LineTypes = 0;
    PlotArea PlotBy = PlotArea::Extents;
    int TileMode = 0; ///< The plot space.
    bool UseMetric = false;
    bool UseSavedExtents = false;
    int Scale = 0;          ///< Drawing units per plotted unit; 0 fits the paper.
    int ScaleNumerator = 0; ///< Plotted units.
    BatchPlotOptions PlotOptions;
    double Accuracy = 0;
    std::string ViewName;
    std::string FontName;
    std::string SHXPath;  ///< Font folders, separated by ";".
    std::string XREFPath; ///< Reference folders, likewise.
    std::string OutputPath;
    std::uint32_t LastWord = 0; ///< Cleared in a drawing's copy.

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const TarnixPlotSettings&) const = default;
};

} // namespace records
