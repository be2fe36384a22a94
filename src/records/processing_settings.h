// A drawing's own conversion choices. The same 40 bytes mean one thing for a CAD drawing and
// another for a text file, so they are kept as they are and read through one of two views.
#pragma once

#include "records/codec.h"

#include <array>
#include <string>

namespace records {

/// The part of a CAD drawing that is plotted.
enum class PlotArea : std::uint8_t {
    Extents = 0,
    Limits = 1,
    Display = 2,
    NamedView = 3,
    Layout = 4
};

/// Options of the batch-plot program.
struct BatchPlotOptions {
    static constexpr std::size_t StoredSize = 1;

    bool FillAdjust = false;
    bool HideLines = false;
    bool ThirdOption = false;

    void Describe(Layout& layout);
    bool operator==(const BatchPlotOptions&) const = default;
};

struct CadProcessing {
    static constexpr std::size_t StoredSize = 40;

    PlotArea PlotBy = PlotArea::Extents;
    int TileMode = 0; ///< The plot space.
    bool UseMetric = false;
    bool UseSavedExtents = false;
    BatchPlotOptions PlotOptions;
    int Scale = 0;          ///< Drawing units per plotted unit; 0 fits the paper.
    int ScaleNumerator = 0; ///< Plotted units; 0 counts as 1.
    std::string ViewName;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const CadProcessing&) const = default;
};

struct TextProcessing {
    static constexpr std::size_t StoredSize = 40;

    int CharacterSpacing = 0; ///< (spacing + 1.0) * 100, truncated.
    int LineSpacing = 0;      ///< Likewise.
    bool FillText = false;
    int FontSize = 0;          ///< Points.
    int BaselineRotation = 0;  ///< Degrees.
    int CharacterRotation = 0; ///< Degrees.
    std::string FaceName;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const TextProcessing&) const = default;
};

class ProcessingSettings {
public:
    static constexpr std::size_t StoredSize = 40;

    [[nodiscard]] CadProcessing Cad() const { return Decode<CadProcessing>(bytes_); }
    [[nodiscard]] TextProcessing Text() const { return Decode<TextProcessing>(bytes_); }
    void Set(const CadProcessing& cad);
    void Set(const TextProcessing& text);

    void Describe(Layout& layout);
    bool operator==(const ProcessingSettings&) const = default;

private:
    std::array<std::uint8_t, StoredSize> bytes_{};
};

} // namespace records
