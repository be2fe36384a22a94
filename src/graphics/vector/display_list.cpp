#include "graphics/vector/display_list.h"

#include "graphics/raster/polygon.h"
#include "platform/error.h"
#include "platform/station.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace graphics {
namespace {

/// A word that follows a command: the eight bytes of `value` as they are.
template <class Command, class Value>
Command Word(const Value& value)
{
    static_assert(std::has_unique_object_representations_v<Command> &&
                  std::has_unique_object_representations_v<Value>);
    return std::bit_cast<Command>(value);
}

template <class Value, class Command>
Value ValueOf(const Command& word)
{
    return std::bit_cast<Value>(word);
}

} // namespace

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

/// How far one strip has been drawn, and read back from the scratch file.
struct DisplayList::Cursor {
    Canvas canvas;
    int top;
    int strip;
    /// What is read of the strip and not yet drawn.
    std::span<const Command> rest;
    const Style* style = nullptr;
    std::vector<Command> read;
    std::vector<PathPoint> area;
    /// The spill read from next, and how many of the strip's commands in it were read.
    std::size_t spill = 0;
    std::uint32_t taken = 0;
    /// `rest` holds all that is left of the strip.
    bool whole = false;
};

DisplayList::DisplayList(const Rect& clip, std::size_t mostHeldBytes)
    : clip_(clip.Intersected({0, 0, MaxCoordinate, MaxCoordinate})),
      mostHeldBytes_(mostHeldBytes),
      mostReadBack_(mostHeldBytes / ReadBackShare / sizeof(Command))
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

/// Gives each strip that `bounds` touches the commands made for its top row. False if there is
/// none.
template <class MakeCommands>
bool DisplayList::AddToStrips(const Rect& bounds, StyleId style, MakeCommands make)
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
        for (const Command& command : make(TopOf(index)))
            strip.commands.push_back(command);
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
            return std::array{Command{from.x, Kind::ShortLine, std::int16_t(from.y - top),
                                      std::int8_t(step.x), std::int8_t(step.y)}};
        });
        return;
    }
    const std::array commands{Command{0, Kind::LongLine}, Word<Command>(from), Word<Command>(to)};
    AddToStrips(bounds, style, [&](int) { return commands; });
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
    const std::uint64_t first = firstHeldPoint_ + areaPoints_.size();
    areaPoints_.insert(areaPoints_.end(), points.begin(), points.end());
    const std::array commands{Command{std::int32_t(points.size()), kind}, Word<Command>(first)};
    AddToStrips({box.left, box.top, box.right + 1, box.bottom + 2}, style,
                [&](int) { return commands; });
}

std::span<const PathPoint> DisplayList::Area(Command firstWord, std::size_t count,
                                             std::vector<PathPoint>& read) const
{
    const auto first = ValueOf<std::uint64_t>(firstWord);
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
    const auto held = [](const Strip& strip) { return !strip.commands.empty(); };
    const auto first = std::ranges::find_if(strips_, held);
    if (first != strips_.end()) {
        const auto end = std::ranges::find_if(strips_.rbegin(), strips_.rend(), held).base();
        SpilledStrips spill{0, int(first - strips_.begin()), {}};
        spill.ends.reserve(std::size_t(end - first));
        std::uint32_t written = 0;
        for (auto strip = first; strip != end; ++strip) {
            if (!strip->commands.empty()) {
                const std::uint64_t offset =
                    scratch_->Append(std::span<const Command>(strip->commands));
                if (strip == first)
                    spill.offset = offset;
                written += std::uint32_t(strip->commands.size());
                std::vector<Command>().swap(strip->commands);
            }
            spill.ends.push_back(written);
        }
        spilledStrips_.push_back(std::move(spill));
    }
    heldCommands_ = 0;
    if (!areaPoints_.empty()) {
        spilledAreas_.push_back(
            {firstHeldPoint_, scratch_->Append(std::span<const PathPoint>(areaPoints_))});
        firstHeldPoint_ += areaPoints_.size();
        std::vector<PathPoint>().swap(areaPoints_);
    }
}

void DisplayList::Finish()
{
    if (scratch_) {
        Spill();
        // The strips' commands were thousands of small blocks among others that stay, so the heap
        // keeps their pages unless told to give back those now free.
        ::malloc_trim(0);
    }
}

void DisplayList::ReadOn(Cursor& cursor) const
{
    // Where the strip's commands lie in a spill, in commands from its offset.
    const auto piece = [&cursor](const SpilledStrips& spill) {
        const int at = cursor.strip - spill.first;
        if (at < 0 || at >= std::ssize(spill.ends))
            return std::pair<std::uint32_t, std::uint32_t>{0, 0};
        const std::uint32_t begin = at == 0 ? 0 : spill.ends[at - 1];
        return std::pair{begin, spill.ends[at] - begin};
    };
    // What is left of the last part goes in front of the next, which may finish its command.
    std::vector<Command>& read = cursor.read;
    std::size_t count = cursor.rest.size();
    if (count > 0 && cursor.rest.data() != read.data())
        std::memmove(read.data(), cursor.rest.data(), count * sizeof(Command));
    const std::size_t most = std::max(count + LongestCommand, mostReadBack_);
    for (; cursor.spill < spilledStrips_.size() && count < most; cursor.taken = 0, ++cursor.spill) {
        const SpilledStrips& spill = spilledStrips_[cursor.spill];
        const auto [begin, length] = piece(spill);
        const auto part = std::uint32_t(std::min<std::size_t>(length - cursor.taken, most - count));
        if (part > 0) {
            read.resize(count + part);
            scratch_->Read(spill.offset + std::uint64_t{begin + cursor.taken} * sizeof(Command),
                           std::span(read).subspan(count));
            count += part;
        }
        if ((cursor.taken += part) < length)
            break;
    }
    if (cursor.spill == spilledStrips_.size()) {
        // The commands that the strip holds follow the last spill.
        cursor.whole = true;
        const std::vector<Command>& held = strips_[std::size_t(cursor.strip)].commands;
        if (count == 0) {
            cursor.rest = held;
            return;
        }
        read.resize(count + held.size());
        std::ranges::copy(held, read.begin() + std::ptrdiff_t(count));
        count += held.size();
    }
    cursor.rest = std::span(read).first(count);
}

void DisplayList::AddPicture(std::unique_ptr<const BandPicture> picture)
{
    const std::array command{Command{std::int32_t(pictures_.size()), Kind::Picture}};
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
        cursors.push_back(
            Cursor{canvas.Clipped({area.left, top, area.right, top + StripRows}), top, index});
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
    for (;; cursor.rest = cursor.rest.subspan(1)) {
        if (cursor.rest.size() < LongestCommand && !cursor.whole)
            ReadOn(cursor);
        if (cursor.rest.empty())
            return;
        const Command command = cursor.rest.front();
        const Style* style = cursor.style;
        switch (command.kind) {
        case Kind::Style: cursor.style = &styles_[command.value]; break;
        case Kind::ShortLine: {
            const Point from{command.value, cursor.top + command.row};
            DrawLine(canvas, from, {from.x + command.dx, from.y + command.dy}, style->stroke);
            break;
        }
        case Kind::LongLine:
            DrawLine(canvas, ValueOf<Point>(cursor.rest[1]), ValueOf<Point>(cursor.rest[2]),
                     style->stroke);
            cursor.rest = cursor.rest.subspan(2);
            break;
        case Kind::ConvexPolygon:
            FillConvexPolygon(canvas, Area(cursor.rest[1], std::size_t(command.value), cursor.area),
                              style->stroke.ink);
            cursor.rest = cursor.rest.subspan(1);
            break;
        case Kind::Polygon:
            FillPolygon(canvas, Area(cursor.rest[1], std::size_t(command.value), cursor.area),
                        style->rule, style->stroke.ink);
            cursor.rest = cursor.rest.subspan(1);
            break;
        case Kind::Picture: return;
        }
    }
}

} // namespace graphics
