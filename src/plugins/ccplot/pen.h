#pragma once

#include "imaging/vectorcode/encoder.h"
#include "plugins/converter/dasher.h"
#include "plugins/converter/element_budget.h"

namespace plugins::calcomp {

/// The plotter's pen, in plotter steps: it draws in a line type, or collects a polygon.
class Pen {
public:
    explicit Pen(imaging::Encoder& encoder) : encoder_(encoder) {}

    Point Position() const { return position_; }
    void MoveTo(Point point);
    void DrawTo(Point point);
    /// Ignores the line type.
    void DrawSolidTo(Point point);

    void Select(int number);

    void SetSolid() { type_ = LineType::Solid; }
    /// A pattern that is too long, or of no length, makes the line dotted.
    void SetPattern(std::vector<Dash> pattern);
    /// Goes back to the pattern, if there is one.
    void ResumePattern();
    void SetFitted(bool fitted) { fitted_ = fitted; }
    void RestartPattern() { dasher_.Restart(); }

    bool InPolygon() const { return !outlines_.empty(); }
    /// Selects a pen, and begins a polygon or a further outline of the open one.
    void BeginOutline(int number);
    /// Fills the polygon, and goes back to the pen from before it.
    void EndPolygon();

private:
    enum class LineType { Solid, Dotted, Dashed };

    void Line(Point from, Point to);
    void CloseOutline();
    void AddVertex(Point point);

    imaging::Encoder& encoder_;
    ElementBudget budget_;
    Point position_;
    bool moved_ = true; ///< since the last draw
    int number_ = 1;
    int numberBeforePolygon_ = 1;
    LineType type_ = LineType::Solid;
    Dasher dasher_;
    bool fitted_ = false;
    std::vector<Contour> outlines_;
};

} // namespace plugins::calcomp
