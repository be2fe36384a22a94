#pragma once

#include "plugins/converter/dasher.h"
#include "plugins/hpgl/sheet.h"

namespace plugins::hpgl {

/// The numbers are those of LA.
enum class LineEnd { Butt = 1, Square, Triangular, Round };
enum class LineJoin { Mitred = 1, MitredOrBevelled, Triangular, Round, Bevelled, None };

struct LineShape {
    LineEnd end = LineEnd::Butt;
    LineJoin join = LineJoin::Mitred;
    double mitreLimit = 5;
};

struct LineStyle {
    enum class Kind { Solid, Dots, Fixed, Adaptive };

    Kind kind = Kind::Solid;
    std::vector<Dash> dashes;
    LineShape shape;
    Ink ink;
};

/// Draws connected lines in a style. The vector code has round pens only, so a line that is wide
/// enough for its ends and corners to show is drawn as its outline.
class Stroker {
public:
    explicit Stroker(Sheet& sheet) : sheet_(sheet) {}

    /// Until Finish, nothing else may draw on the sheet.
    void Start(LineStyle style);
    bool IsStarted() const { return started_; }

    /// A line that begins where the last one ended is joined to it.
    void Line(Point from, Point to);
    /// Ends the connected lines; the next begins its pattern afresh.
    void Lift();
    void Finish();

private:
    /// The two ends of the wide lines drawn since the pen was last lifted, with directions that
    /// point outwards.
    struct Ends {
        Point first;
        Point firstOutwards;
        Point last;
        Point lastOutwards;
    };

    void Solid(Point from, Point to);
    void Outline(Point from, Point to);
    void CloseEnds();
    void Cap(Point at, Point outwards);
    void Join(Point at, Point arriving, Point leaving);
    void FillConvex(Contour contour);

    Sheet& sheet_;
    LineStyle style_;
    Dasher dasher_;
    bool started_ = false;
    bool outlined_ = false;
    std::optional<Ends> ends_;
};

} // namespace plugins::hpgl
