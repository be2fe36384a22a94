#include "graphics/vector/display_list.h"

#include "graphics/raster/polygon.h"
#include "platform/error.h"
#include "platform/station.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

namespace graphics {

/// A file without a name in the station's temporary folder, gone when it is closed.
class DisplayList::Scratch {
public:
    Scratch()
    {
        const std::string folder = platform::TempFolder();
        platform::Descriptor descriptor(
            ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (!descriptor) {
            // A file system without nameless files: a name that goes at once.
            std::string path = folder + "/shapes-XXXXXX";
            descriptor = platform::Descriptor(::mkostemp(path.data(), O_CLOEXEC));
            if (descriptor)
                ::unlink(path.c_str());
        }
        if (!descriptor)
            throw platform::SystemError("create a scratch file in", folder, errno);
        file_ = platform::File(std::move(descriptor), folder + "/(shapes of the page)");
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    /// Closing gives the file's blocks back, which takes milliseconds for the shapes of a large
    /// sheet; nothing waits for that, and the file has no name, so it is closed on a thread of its
    /// own while the print goes on.
    ~Scratch()
    {
        try {
            std::thread([file = std::move(file_)] {}).detach();
        } catch (const std::system_error&) {
            // Without a thread the file is closed here.
        }
    }

    /// Where the items begin.
    template <class Item>
    std::uint64_t Append(std::span<const Item> items)
    {
        const std::uint64_t offset = size_;
        const auto bytes = std::as_bytes(items);
        file_.WriteAt(offset, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        size_ += bytes.size();
        return offset;
    }

    template <class Item>
    void Read(std::uint64_t offset, std::span<Item> items) const
    {
        const auto bytes = std::as_writable_bytes(items);
        if (file_.ReadAt(offset, {reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()}) !=
            bytes.size())
            throw platform::SystemError("read", file_.Path(), EIO);
    }

private:
    platform::File file_;
    std::uint64_t size_ = 0;
};

/// How far one strip has been drawn.
struct DisplayList::Cursor {
    Canvas canvas;
    int top;
    std::span<const Command> rest;
    const Style* style = nullptr;
    std::vector<Command> read;
    std::vector<PathPoint> area;
};

DisplayList::DisplayList(const Rect& clip, std::size_t mostHeldBytes)
    : clip_(clip.Intersected({0, 0, MaxCoordinate, MaxCoordinate})), mostHeldBytes_(mostHeldBytes)
{
    static_assert(sizeof(Command) == 8);
    AddStyle({});
}

DisplayList::DisplayList(DisplayList&&) noexcept = default;
DisplayList& DisplayList::operator=(DisplayList&&) noexcept = default;
DisplayList::~DisplayList() = default;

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
    const std::size_t before = heldCommands_;
    for (int index = StripOf(visible.top); index <= last; ++index) {
        Strip& strip = strips_[index];
        const std::size_t capacity = strip.commands.capacity();
        if (std::exchange(strip.lastStyle, style) != style)
            strip.commands.push_back(Command{std::int32_t(style), Kind::Style});
        strip.commands.push_back(make(TopOf(index)));
        heldCommands_ += strip.commands.capacity() - capacity;
    }
    // Spilling at a shape's end keeps its commands together with what it needs.
    if (heldCommands_ != before)
        SpillWhenFull();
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
    if (Rect{box.left, box.top, box.right + 1, box.bottom + 2}.Intersected(clip_).Empty())
        return;
    // The points first, so that a spill that the commands set off takes them along.
    areaPoints_.insert(areaPoints_.end(), points.begin(), points.end());
    areaStarts_.push_back(firstHeldPoint_ + areaPoints_.size());
    const Command command{std::int32_t(areaStarts_.size() - 2), kind};
    AddToStrips({box.left, box.top, box.right + 1, box.bottom + 2}, style,
                [&](int) { return command; });
}

std::span<const PathPoint> DisplayList::Area(int index, std::vector<PathPoint>& read) const
{
    const std::size_t first = areaStarts_[index];
    const std::size_t count = areaStarts_[index + 1] - first;
    if (first >= firstHeldPoint_)
        return std::span(areaPoints_).subspan(first - firstHeldPoint_, count);
    // Each spill takes whole areas, so an area lies in the last spill that begins at or before it.
    const auto spill = std::ranges::upper_bound(spilledAreas_, first, {}, &SpilledAreas::first) - 1;
    read.resize(count);
    scratch_->Read(spill->offset + (first - spill->first) * sizeof(PathPoint), std::span(read));
    return read;
}

void DisplayList::SpillWhenFull()
{
    if (heldCommands_ * sizeof(Command) + areaPoints_.capacity() * sizeof(PathPoint) >
        mostHeldBytes_)
        Spill();
}

void DisplayList::Spill()
{
    if (!scratch_)
        scratch_ = std::make_unique<Scratch>();
    for (Strip& strip : strips_) {
        if (strip.commands.empty())
            continue;
        strip.spilled.push_back(
            {scratch_->Append(std::span<const Command>(strip.commands)), strip.commands.size()});
        std::vector<Command>().swap(strip.commands);
    }
    heldCommands_ = 0;
    if (!areaPoints_.empty()) {
        spilledAreas_.push_back(
            {firstHeldPoint_, scratch_->Append(std::span<const PathPoint>(areaPoints_))});
        firstHeldPoint_ += areaPoints_.size();
        std::vector<PathPoint>().swap(areaPoints_);
    }
}

std::span<const DisplayList::Command> DisplayList::CommandsOf(const Strip& strip,
                                                              std::vector<Command>& read) const
{
    if (strip.spilled.empty())
        return strip.commands;
    std::size_t count = strip.commands.size();
    for (const Extent& extent : strip.spilled)
        count += extent.count;
    read.resize(count);
    auto to = read.begin();
    for (const Extent& extent : strip.spilled) {
        scratch_->Read(extent.offset, std::span(to, extent.count));
        to += static_cast<std::ptrdiff_t>(extent.count);
    }
    std::ranges::copy(strip.commands, to);
    return read;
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
    const int first = StripOf(area.top);
    const int last = std::min(StripOf(area.bottom - 1), int(strips_.size()) - 1);
    cursors.reserve(static_cast<std::size_t>(std::max(last - first + 1, 0)));
    for (int index = first; index <= last; ++index) {
        const int top = TopOf(index);
        Cursor& cursor = cursors.emplace_back(
            Cursor{canvas.Clipped({area.left, top, area.right, top + StripRows}), top, {}});
        cursor.rest = CommandsOf(strips_[index], cursor.read);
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
            FillConvexPolygon(canvas, Area(command.value, cursor.area), style->stroke.ink);
            break;
        case Kind::Polygon:
            FillPolygon(canvas, Area(command.value, cursor.area), style->rule, style->stroke.ink);
            break;
        case Kind::Picture: return;
        }
    }
}

} // namespace graphics
