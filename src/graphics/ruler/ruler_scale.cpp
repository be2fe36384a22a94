#include "graphics/ruler/ruler_scale.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace graphics {
namespace {

using records::Units;

constexpr double LargestZoom = 99;
constexpr int WidestTick = 11;

/// For units too small to be divided freely: up to so many pixels, the unit and its ticks.
struct CoarseStep {
    int limit;
    int pixelsPerUnit;
    int tickSpacing;
};

constexpr CoarseStep CoarseSteps[] = {{2, 1, 8},   {3, 3, 6},   {4, 4, 8},   {5, 5, 5},
                                      {6, 6, 6},   {8, 8, 8},   {10, 10, 5}, {12, 12, 6},
                                      {14, 14, 7}, {16, 16, 8}, {18, 18, 9}};

void DivideCoarsely(RulerScale& scale, int pixels)
{
    const auto step = std::ranges::find_if(
        CoarseSteps, [pixels](const CoarseStep& each) { return pixels <= each.limit; });
    if (step != std::end(CoarseSteps)) {
        scale.pixelsPerUnit = step->pixelsPerUnit;
        scale.tickSpacing = step->tickSpacing;
        return;
    }
    scale.tickSpacing = scale.units == Units::Inches && pixels <= 20 ? 5 : 6;
    scale.pixelsPerUnit = 4 * scale.tickSpacing;
    scale.ticksPerLabel = 8;
}

/// A unit is cut into 4, 8, 20, 40, 80, 200... ticks if it is an inch, else 5, 10, 25, 50...
struct Division {
    int Ticks() const
    {
        return Decade() *
               (units == Units::Inches ? std::array{4, 8, 20} : std::array{5, 10, 25})[step % 3];
    }

    int Decade() const
    {
        int decade = 1;
        for (int i = 0; i < step / 3; ++i)
            decade *= 10;
        return decade;
    }

    int Decimals() const
    {
        const int decimals = Decade() / 10 + (step % 3 != 0);
        if (units == Units::Dots)
            return decimals < 4 ? 0 : decimals - 2;
        return units == Units::Millimetres ? std::max(decimals - 1, 0) : decimals;
    }

    /// In characters.
    int LabelWidth() const
    {
        return Decimals() + (units == Units::Inches        ? 2
                             : units == Units::Dots        ? 5
                             : units == Units::Millimetres ? 4
                                                           : 3);
    }

    Units units;
    int step = 0;
};

void DivideFinely(RulerScale& scale, int pixels)
{
    Division division{scale.units};
    while (pixels / division.Ticks() > WidestTick)
        ++division.step;

    // A label needs six pixels a character, five in the narrower metric figures, and is at ease
    // with eight.
    const int labelWidth = division.LabelWidth();
    const int tightest = labelWidth * (scale.units == Units::Inches ? 6 : 5);
    if (division.step > 0 && pixels / division.Ticks() * scale.ticksPerLabel < tightest)
        --division.step;
    scale.decimals = division.Decimals();
    scale.tickSpacing = pixels / division.Ticks();
    scale.pixelsPerUnit = scale.tickSpacing * division.Ticks();
    if (scale.tickSpacing * scale.ticksPerLabel < 8 * labelWidth)
        scale.ticksPerLabel *= 2;
}

} // namespace

RulerScale RulerScale::For(Units units, int resolution, double zoom)
{
    const bool inches = units == Units::Inches;
    const double dotsPerUnit = std::max(resolution, 1) / (inches                 ? 1
                                                          : units == Units::Dots ? 4
                                                                                 : 2.54);
    // The hair keeps a zoom that is snapped already from falling a pixel short.
    const int pixels =
        static_cast<int>(std::min(dotsPerUnit * (zoom >= 100 ? LargestZoom : zoom) + 1e-6, 1e8));

    RulerScale scale = {.units = units, .ticksPerLabel = inches ? 4 : 5};
    (pixels >= (inches ? 24 : 25) ? DivideFinely : DivideCoarsely)(scale, pixels);
    scale.zoom = scale.pixelsPerUnit / dotsPerUnit;
    scale.decimals = scale.pixelsPerUnit / scale.tickSpacing == scale.ticksPerLabel
                         ? 0
                         : std::min(scale.decimals, 2);
    return scale;
}

std::string RulerScale::Label(int distance) const
{
    const std::int64_t value = std::abs(std::int64_t{distance}) * (units == Units::Millimetres ? 10
                                                                   : units == Units::Dots      ? 100
                                                                                               : 1);
    std::string text = (distance < 0 ? "-" : "") + std::to_string(value / pixelsPerUnit);
    if (decimals >= 1)
        text += "." + std::to_string(value * 10 / pixelsPerUnit % 10);
    if (decimals >= 2)
        text += std::to_string(value * 100 / pixelsPerUnit % 10);
    return text;
}

int RulerScale::MinorTickLength(int index, bool vertical) const
{
    constexpr int Short = 4, Medium = 6, Long = 8;
    // Labels five or ten ticks apart have their fifths marked; they stand a little longer on the
    // narrower figures of the vertical ruler. Labels four or eight apart have halves and quarters.
    if (ticksPerLabel > 0 && ticksPerLabel % 5 == 0) {
        if (vertical)
            return index % 5 == 0 ? Long : Short + 1;
        return index % 5 == 0 ? Medium : Short;
    }
    return index % 2 != 0 ? Short : index % 4 != 0 ? Medium : Long;
}

int RulerScale::LabelStride(int widestLabel) const
{
    constexpr int MostTicks = 1 << 20;
    int stride = std::max(ticksPerLabel, 1);
    while (std::int64_t{stride} * std::max(tickSpacing, 1) < widestLabel + 2 * LabelInset &&
           stride < MostTicks)
        stride *= 2;
    return stride;
}

} // namespace graphics
