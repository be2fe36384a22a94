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

/// `length` is a multiple of the standard length; the density stays the same.
void DrawReferenceSheet(SheetSink& sink, double length = 1);

std::string ReferenceSheetHpgl(double length = 1);
std::string ReferenceSheetPostScript(double length = 1);
std::vector<std::uint8_t> ReferenceSheetVectorCode(double length = 1);

} // namespace bench
