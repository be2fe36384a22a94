// The 256 pens with which a drawing is rendered, and how they are taken from its pen set.
#pragma once

#include "graphics/pens/colour.h"
#include "records/pen_set.h"

namespace records {
class Image;
struct Group4Runs;
} // namespace records

namespace graphics {

inline constexpr int DefaultPenWidth = 4;

struct Pen {
    Colour colour = Black;
    int width = DefaultPenWidth; ///< drawing units when widths are scaled, else pixels
    std::uint8_t pattern = 0;
    records::PenShape shape = records::PenShape::Round;
    records::PenTransparency transparency = records::PenTransparency::Transparent;
};

/// A plain value: a plot-control file, and then the drawing's own commands, change a copy.
struct PenTable {
    /// The default pens, with every option on.
    PenTable();
    explicit PenTable(const records::PenSetRecord& set);

    bool Has(records::PenMapping option) const { return HasAny(options, option); }
    /// Grey rasters are dithered by error diffusion instead of the screen.
    bool DiffusesErrors() const { return Has(records::PenMapping::OptionB); }

    std::array<Pen, records::PenSetRecord::MaxPens> pens;
    records::PenMapping options = ~records::PenMapping::None;
    /// Without a pen set only the colours and widths of the pens count.
    bool fromPenSet = false;
    bool scaleWidths = false;
    int maxWidth = 0;
    int minWidth = 0;
};

/// The pens of a drawing. Reads its pen set unless it is loaded, and copies the set's head into the
/// drawing. A file that is missing, short or of another kind gives the default pens, silently.
PenTable MapPenImage(records::Image& drawing);

/// Lets go of the pen set, so that the next mapping reads the file again.
void UnmapPenImage(records::Image& drawing);

/// Makes the rows of a raster drawing take the built-in pattern and the transparency of pen 0.
void Group4Patterns(const PenTable& pens, records::Group4Runs& band);

} // namespace graphics
