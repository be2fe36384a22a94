// The settings that instructions change. Each starts with the language's default, so DF and IN
// restore one by assigning a new one.
#pragma once

#include "plugins/hpgl/stroker.h"

#include <string>

namespace plugins::hpgl {

/// A length as the file gave it: a relative one follows P1 and P2.
struct Measure {
    double value = 0;
    bool relative = false; ///< percent of the distance from P1 to P2, else millimetres
};

/// SP, NP, PC, CR, PW and WU.
struct Palette {
    static constexpr int MostPens = 256;
    static constexpr Measure MetricWidth = {0.35, false};
    static constexpr Measure RelativeWidth = {0.1, true};

    static std::int32_t DefaultColour(int pen)
    {
        constexpr std::int32_t First[] = {0xFFFFFF, 0x000000, 0x0000FF, 0x00FF00,
                                          0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00};
        return pen < std::ssize(First) ? First[pen] : 0x000000;
    }

    Palette() { widths.fill(MetricWidth); }

    /// A pen beyond the palette wraps round, passing over pen 0.
    int IndexOf(int number) const { return number < size ? number : (number - 1) % (size - 1) + 1; }

    int pen = 1; ///< a file that selects none still draws
    int size = MostPens;
    bool relativeWidths = false;
    std::array<Measure, MostPens> widths;
    std::array<std::optional<std::int32_t>, MostPens> colours;
    std::array<double, 6> colourRange = {0, 255, 0, 255, 0, 255}; ///< black and white of R, G, B
};

/// LT, UL, LA, SV, TR, MC and SM.
struct LineAttributes {
    static constexpr int Types = 8;

    std::optional<int> type; ///< nothing for solid; negative for adaptive
    std::optional<int> previousType;
    Measure period = {4, true};
    std::array<std::vector<double>, Types> userPatterns; ///< empty for the standard one
    LineShape shape;
    Screen screen;
    bool transparent = true;
    bool merge = false;
    std::optional<char> symbol;
};

/// The numbers are those of FT; any other fills solid.
enum class FillKind {
    Solid = 1,
    Hatched = 3,
    CrossHatched = 4,
    Shaded = 10,
    UserDefined = 11,
    PclHatched = 21
};

/// FT and AC.
struct FillAttributes {
    struct Lines {
        double spacing = 0; ///< in dots; 0 for one percent of the distance from P1 to P2
        double angle = 0;
    };

    FillKind type = FillKind::Solid;
    Lines hatch;
    Lines crossHatch;
    int shade = 50;
    int userPattern = 1;
    int pclHatch = 1;
    std::optional<Point> anchor; ///< in dots
};

/// SD and AD.
struct Font {
    static constexpr int Roman8 = 277;

    int symbolSet = Roman8;
    bool proportional = false;
    double pitch = 9;     ///< characters to an inch
    double height = 11.5; ///< in points
    bool italic = false;
};

struct LabelAttributes {
    Font standard;
    Font alternate;
    bool useAlternate = false;
    std::optional<Point> size; ///< of a capital: centimetres, or percent of the span if relative
    bool relativeSize = false;
    Point direction = {1, 0};
    bool relativeDirection = false;
    double slant = 0;
    int path = 0; ///< quarter turns clockwise from the direction
    bool reverseLineFeed = false;
    int origin = 1;
    Point extraSpace; ///< in cells and lines
    char terminator = '\x03';
    bool printTerminator = false;
    bool printControls = false;
    std::string buffered;
};

} // namespace plugins::hpgl
