// The shapes of a page, sorted into strips of rows, so that a band costs only what falls into it.
#pragma once

#include "graphics/raster/line.h"
#include "graphics/vector/scene.h"

#include <map>
#include <set>

namespace graphics {

/// Filled from one thread; after that any number of threads may render from it.
class DisplayList {
public:
    /// How the shapes that follow are drawn. Its masks come from `Keep`.
    struct Style {
        Stroke stroke; ///< areas use only its ink
        FillRule rule = FillRule::NonZero;

        auto operator<=>(const Style&) const = default;
    };
    using StyleId = std::uint32_t;

    /// Nothing is kept, or drawn, outside `clip`.
    explicit DisplayList(const Rect& clip);
    DisplayList(DisplayList&&) = default;
    DisplayList& operator=(DisplayList&&) = default;

    /// A copy of the mask that lives as long as the list.
    const Mask* Keep(const Mask& mask);
    StyleId AddStyle(const Style& style);

    void AddLine(Point from, Point to, StyleId style);
    /// The vertices of a y-monotone polygon, in pixels.
    void AddConvexPolygon(std::span<const PathPoint> vertices, StyleId style);
    /// The vertices of any polygon, in pixels.
    void AddPolygon(std::span<const PathPoint> vertices, StyleId style);
    void AddPicture(std::unique_ptr<const BandPicture> picture);

    /// Draws the rows that the canvas holds, over what is there. The pixels do not depend on how
    /// the page is cut into bands.
    void Render(const Canvas& canvas) const;

private:
    static constexpr int StripRows = 128;

    enum class Kind : std::uint16_t { Style, ShortLine, LongLine, ConvexPolygon, Polygon, Picture };

    /// Most shapes are short lines, and these fit into the command itself.
    struct Command {
        std::int32_t value; ///< a short line's upper column, else an index
        Kind kind : 4;
        std::int16_t row : 12; ///< a short line's upper row, from the top of the strip
        std::int8_t dx;
        std::int8_t dy;
    };

    struct Strip {
        std::vector<Command> commands;
        StyleId lastStyle = ~StyleId(0);
    };

    struct Segment {
        Point from;
        Point to;
    };

    struct Cursor;

    int StripOf(int row) const { return (row - clip_.top) / StripRows; }
    int TopOf(int strip) const { return clip_.top + strip * StripRows; }
    template <class MakeCommand>
    bool AddToStrips(const Rect& bounds, StyleId style, MakeCommand make);
    void AddArea(Kind kind, const Rect& box, std::span<const PathPoint> points, StyleId style);
    std::span<const PathPoint> Area(int index) const;
    void Replay(Cursor& cursor) const;

    Rect clip_;
    std::vector<Strip> strips_;
    std::set<Mask> masks_;
    std::map<Style, StyleId> styleIds_;
    std::vector<Style> styles_;
    std::vector<Segment> longLines_;
    std::vector<PathPoint> areaPoints_;
    std::vector<std::size_t> areaStarts_{0};
    std::vector<std::unique_ptr<const BandPicture>> pictures_;
};

} // namespace graphics
