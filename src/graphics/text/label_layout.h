// Sets the characters of a label along its angle, with its spacing.
#pragma once

#include "graphics/text/font.h"
#include "records/label_info.h"

#include <optional>
#include <string_view>

namespace graphics {

/// A glyph and where its origin lies, in dots of 1/400 inch with y growing downward.
struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    Point origin;

    /// Where a point of the glyph's outline lies.
    Point Place(Point outlinePoint) const;
};

class LabelLayout {
public:
    /// Lays out `text`, whose keywords have been expanded. A carriage return starts a line and a
    /// line feed is ignored. Throws when there is no font or the label's figures are absurd.
    LabelLayout(const records::LABEL_INFO& label, std::u32string_view text);

    /// Blank characters are left out.
    const std::vector<PlacedGlyph>& Glyphs() const { return glyphs_; }

    /// From the smallest to the largest coordinates of the outlines; nothing for a blank label.
    std::optional<Rect> Bounds() const;

private:
    Font font_;
    std::vector<PlacedGlyph> glyphs_;
};

} // namespace graphics
