// The sheet by which speed is measured: 44 by 34 inches with 500,000 segments, mostly lettering,
// with arcs, long lines and small filled areas. It is the same on every run and in every format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bench {

inline constexpr int SheetUnitsPerInch = 1016;
inline constexpr int SheetLengthInches = 44; ///< along x
inline constexpr int SheetWidthInches = 34;
inline constexpr int SheetSegments = 500'000;

struct SheetPoint {
    int x;
    int y;
};

/// The widths of pens 1 to 8 in millimetres. All are black, with round ends.
inline constexpr double SheetPenWidths[] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4};

class SheetSink {
public:
    virtual ~SheetSink() = default;

    virtual void SelectPen(int pen) = 0;
    virtual void Stroke(std::span<const SheetPoint> points) = 0;
    virtual void Fill(std::span<const SheetPoint> points) = 0;
};

/// Which reference sheet: the standard one, longer, denser or in one pen.
struct SheetKind {
    double length = 1;   ///< in multiples of the standard length, at the same density
    double segments = 1; ///< in multiples of the segments of that length, on the same paper
    /// Pen 1 alone, selected once before the first segment, as a plot in one pen is.
    bool onePen = false;
};

void DrawReferenceSheet(SheetSink& sink, const SheetKind& kind = {});

std::string ReferenceSheetHpgl(const SheetKind& kind = {});
std::string ReferenceSheetPostScript(const SheetKind& kind = {});
std::vector<std::uint8_t> ReferenceSheetVectorCode(const SheetKind& kind = {});

} // namespace bench
