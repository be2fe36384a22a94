// Follows the pen commands of one drawing, and says what the current pen draws with.
#pragma once

#include "graphics/pens/patterns.h"
#include "graphics/pens/pen_table.h"
#include "graphics/raster/line.h"
#include "graphics/render_options.h"

#include <optional>

namespace graphics {

/// Bands have only black and white; devices have colours, and read some commands differently.
enum class Surface { Bands, Device };

/// What a drawing's screen or fill effect selects: nothing (0), one of its own patterns (1 to 15),
/// a pattern of the table (16 to 255), or a darkness (256 and above).
using FillValue = std::uint16_t;

class PenState {
public:
    /// `scale` is the pixels per drawing unit as a 16.16 number. Pen 1 is current.
    PenState(const PenTable& table, const RenderOptions& options, Surface surface,
             std::int64_t scale);

    void SelectPen(std::uint16_t pen);
    void SetColour(std::uint16_t pen, Colour colour);
    void SetWidth(std::uint16_t pen, int width);
    /// The low byte of `effect` is its code, the high byte its parameter.
    void SetEffect(std::uint16_t pen, std::uint16_t effect);
    void StorePattern(std::uint16_t slot, const Mask& mask);

    const PenTable& Table() const { return table_; }
    int Number() const { return current_; }
    const Pen& Current() const { return table_.pens[current_]; }

    /// In pixels; 0 draws nothing.
    int Width() const;
    LineEnd End() const;
    bool IsOpaque() const;
    FillRule Rule() const;

    /// The pen's own pattern.
    Mask PenMask() const;
    /// For a pen whose pattern follows the line's direction: the pattern of flat lines.
    std::optional<Mask> FlatLineMask() const;

    FillValue LineScreen() const { return screenValue_; }
    FillValue Fill() const { return fillValue_; }
    /// What lines and areas are drawn with: the selected value, or else the pen's pattern.
    Mask LineMask() const;
    Mask FillMask() const;
    /// Where an opaque fill leaves the ink that is there; see `Ink::spared`.
    std::optional<Mask> SparedByFill() const;

private:
    bool TakesPatternFromColour() const;
    Mask TableMask(int entry) const;
    void SetMergeMode(int code);

    PenTable table_;
    std::shared_ptr<const records::FillPatternTable> patterns_;
    bool oldDither_;
    bool enginePens_;
    int minimumWidth_;
    Surface surface_;
    std::int64_t scale_;

    std::array<Mask, 16> downloads_;
    std::uint8_t current_ = 1;
    FillValue screenValue_ = 0;
    FillValue fillValue_ = 0;
    std::uint8_t secondPattern_ = 0; ///< the pen of the last fill effect, used as a table entry
    bool opaqueBlend_ = false;
};

} // namespace graphics
