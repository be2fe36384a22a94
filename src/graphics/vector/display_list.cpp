#include "graphics/vector/display_list.h"

#include "graphics/raster/polygon.h"

#include <utility>

namespace graphics {

/// How far one strip has been drawn.
struct DisplayList::Cursor {
    Canvas canvas;
    int top;
    std::span<const Command> rest;
    const Style* style = nullptr;
};

DisplayList::DisplayList(const Rect& clip)
    : clip_(clip.Intersected({0, 0, MaxCoordinate, MaxCoordinate}))
{
    static_assert(sizeof(Command) == 8);
    AddStyle({});
}

const Mask* DisplayList::Keep(const Mask& mask)
{
    return &*masks_.insert(mask).first;
}

DisplayList::StyleId DisplayList::AddStyle(const Style& style)
{
    const auto [entry, isNew] = styleIds_.try_emplace(style, StyleId(styles_.size()));
    if (isNew)
        styles_.push_back(style);
    return entry->second;
}

/// Gives each strip that `bounds` touches the command made for its top row. False if there is none.
template <class MakeCommand>
bool DisplayList::AddToStrips(const Rect& bounds, StyleId style, MakeCommand make)
{
    const Rect visible = bounds.Intersected(clip_);
    if (visible.Empty())
        return false;
    const int last = StripOf(visible.bottom - 1);
    if (last >= std::ssize(strips_))
        strips_.resize(std::size_t(last) + 1);
    for (int index = StripOf(visible.top); index <= last; ++index) {
        Strip& strip = strips_[index];
        if (std::exchange(strip.lastStyle, style) != style)
            strip.commands.push_back(Command{std::int32_t(style), Kind::Style});
        strip.commands.push_back(make(TopOf(index)));
    }
    return true;
}

void DisplayList::AddLine(Point from, Point to, StyleId style)
{
    if (to.y < from.y)
        std::swap(from, to);
    const Rect bounds = Rect::Between(from, to).Grown(styles_[style].stroke.Reach());
    const Point step{to.x - from.x, to.y - from.y};
    if (std::in_range<std::int8_t>(step.x) && std::in_range<std::int8_t>(step.y)) {
        AddToStrips(bounds, style, [&](int top) {
            return Command{from.x, Kind::ShortLine, std::int16_t(from.y - top), std::int8_t(step.x),
                           std::int8_t(step.y)};
        });
        return;
    }
    const Command command{std::int32_t(longLines_.size()), Kind::LongLine};
    if (AddToStrips(bounds, style, [&](int) { return command; }))
        longLines_.push_back({from, to});
}

void DisplayList::AddConvexPolygon(std::span<const PathPoint> vertices, StyleId style)
{
    AddArea(Kind::ConvexPolygon, BoundsOf(vertices), vertices, style);
}

void DisplayList::AddPolygon(std::span<const PathPoint> vertices, StyleId style)
{
    AddArea(Kind::Polygon, BoundsOf(vertices), PolygonPath(vertices), style);
}

void DisplayList::AddArea(Kind kind, const Rect& box, std::span<const PathPoint> points,
                          StyleId style)
{
    const Command command{std::int32_t(areaStarts_.size() - 1), kind};
    if (AddToStrips({box.left, box.top, box.right + 1, box.bottom + 2}, style,
                    [&](int) { return command; })) {
        areaPoints_.insert(areaPoints_.end(), points.begin(), points.end());
        areaStarts_.push_back(areaPoints_.size());
    }
}

std::span<const PathPoint> DisplayList::Area(int index) const
{
    return std::span(areaPoints_)
        .subspan(areaStarts_[index], areaStarts_[index + 1] - areaStarts_[index]);
}

void DisplayList::AddPicture(std::unique_ptr<const BandPicture> picture)
{
    const Command command{std::int32_t(pictures_.size()), Kind::Picture};
    if (AddToStrips(picture->Bounds(), StyleId{}, [&](int) { return command; }))
        pictures_.push_back(std::move(picture));
}

void DisplayList::Render(const Canvas& whole) const
{
    const Canvas canvas = whole.Clipped(clip_);
    const Rect& area = canvas.Clip();
    if (area.Empty())
        return;

    std::vector<Cursor> cursors;
    const int last = std::min(StripOf(area.bottom - 1), int(strips_.size()) - 1);
    for (int index = StripOf(area.top); index <= last; ++index) {
        const int top = TopOf(index);
        cursors.push_back({canvas.Clipped({area.left, top, area.right, top + StripRows}), top,
                           strips_[index].commands});
    }

    // A picture is drawn once for the band, when every strip has drawn what lies under it.
    for (;;) {
        int next = int(pictures_.size());
        for (Cursor& cursor : cursors) {
            Replay(cursor);
            if (!cursor.rest.empty())
                next = std::min(next, cursor.rest.front().value);
        }
        if (next == std::ssize(pictures_))
            return;
        if (!pictures_[next]->Bounds().Intersected(area).Empty())
            pictures_[next]->Draw(canvas);
        for (Cursor& cursor : cursors) {
            if (!cursor.rest.empty() && cursor.rest.front().value == next)
                cursor.rest = cursor.rest.subspan(1);
        }
    }
}

/// Draws up to the next picture.
void DisplayList::Replay(Cursor& cursor) const
{
    const Canvas& canvas = cursor.canvas;
    for (; !cursor.rest.empty(); cursor.rest = cursor.rest.subspan(1)) {
        const Command command = cursor.rest.front();
        const Style* style = cursor.style;
        switch (command.kind) {
        case Kind::Style: cursor.style = &styles_[command.value]; break;
        case Kind::ShortLine: {
            const Point from{command.value, cursor.top + command.row};
            DrawLine(canvas, from, {from.x + command.dx, from.y + command.dy}, style->stroke);
            break;
        }
        case Kind::LongLine: {
            const Segment& line = longLines_[command.value];
            DrawLine(canvas, line.from, line.to, style->stroke);
            break;
        }
        case Kind::ConvexPolygon:
            FillConvexPolygon(canvas, Area(command.value), style->stroke.ink);
            break;
        case Kind::Polygon:
            FillPolygon(canvas, Area(command.value), style->rule, style->stroke.ink);
            break;
        case Kind::Picture: return;
        }
    }
}

} // namespace graphics
