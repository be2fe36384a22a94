#pragma once

#include "plugins/hpgl/coordinates.h"
#include "plugins/hpgl/polygon_buffer.h"
#include "plugins/hpgl/state.h"

namespace plugins::hpgl {

/// The machine that the instructions drive: its settings, and a pen above a sheet. All points are
/// in dots on the sheet.
class Plotter {
public:
    Plotter(Sheet& target, int unitsPerInch);

    /// IN and DF.
    void Initialize();
    void RestoreDefaults();
    void EjectPlot();

    Point Position() const { return position_; }
    /// Moves without drawing, whatever the state of the pen.
    void JumpTo(Point point) { position_ = point; }

    bool PenIsDown() const { return penDown_; }
    void SetPenDown(bool down);

    /// Draws, moves or adds to the polygon, as the state of the pen asks.
    void GoTo(Point point);
    /// Draws connected lines, and leaves the pen as and where it was.
    void Trace(std::span<const Point> points);

    /// Completes the lines being drawn. Settings may change only after this.
    void FinishLines();

    void EdgePolygon();
    void FillPolygon(FillRule rule);

    Ink CurrentInk() const;
    double InDots(Measure measure) const;

    Sheet& sheet;
    Coordinates coordinates;
    Palette palette;
    LineAttributes line;
    FillAttributes fill;
    LabelAttributes label;
    PolygonBuffer polygon;
    bool polygonMode = false;
    bool relative = false;
    bool chordsByDeviation = false;
    std::optional<Point> carriageReturn; ///< nothing: where the pen is

private:
    Stroker& StartedStroker();
    void LeaveDot();
    void HatchPolygon(FillRule rule, FillAttributes::Lines lines, bool crossed);
    Screen FillScreen() const;

    Stroker stroker_;
    Point position_;
    bool penDown_ = false;
    bool dotPending_ = false; ///< the pen went down and has not moved since
};

/// The pattern of that number if the plot has defined one, else solid.
Screen PatternScreen(const Sheet& sheet, int number);
Screen ShadeScreen(int percent);

/// Patterns 1 to 8 are those of RF; the six hatchings of PCL follow.
inline constexpr int UserPatterns = 8;

} // namespace plugins::hpgl
