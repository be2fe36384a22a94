// Draws a label into the bands of a page, filled or in outline.
#pragma once

#include "graphics/text/label_layout.h"
#include "records/group4_runs.h"

namespace graphics {

/// Once made it does not change, so several threads may draw from it.
class LabelPainter {
public:
    /// The arguments and failures are those of LabelLayout.
    LabelPainter(const records::LABEL_INFO& label, std::u32string_view text);

    const LabelLayout& Layout() const { return layout_; }

    /// The label's dots are placed like the pixels of a raster drawing, and inked with the band's
    /// fill. Outlines are solid and one page pixel wide.
    void Draw(const records::Group4Runs& band) const;

private:
    /// A filled glyph as rows of runs; `top` is its first row, counted from the origin.
    struct GlyphRows {
        int top = 0;
        std::vector<std::vector<std::int32_t>> rows;
    };

    static GlyphRows Scan(const Outline& outline);
    void Fill(const records::Group4Runs& band) const;
    void Stroke(const records::Group4Runs& band) const;

    LabelLayout layout_;
    bool outlined_;
    std::map<const Glyph*, GlyphRows> filled_;
};

} // namespace graphics
