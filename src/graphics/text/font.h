// Glyph outlines of one font at one size and angle. Needs no display.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/text/outline_builder.h"

namespace graphics {

struct FontRequest {
    std::string faceName;
    /// In dots. Negative: the height of the em square; positive: that of the character cell.
    int height = 0;
    /// Average character width in dots; 0 keeps the font's proportions.
    int width = 0;
    /// 400 is regular, 700 bold, 0 the default.
    int weight = 0;
    bool italic = false;
    /// Tenths of a degree, anticlockwise.
    int escapement = 0;
};

struct Glyph {
    Outline outline;  ///< Empty for a blank character.
    int advanceX = 0; ///< Dots to the right.
    int advanceY = 0; ///< Dots downward.
};

class Font {
public:
    /// Takes the nearest installed font. Throws when there is none, or the size is absurd.
    explicit Font(const FontRequest& request);
    ~Font();

    /// The reference stays good as long as the font lives.
    const Glyph& GlyphFor(char32_t character);

private:
    class Face;
    std::unique_ptr<Face> face_;
    std::map<char32_t, Glyph> glyphs_;
};

} // namespace graphics
