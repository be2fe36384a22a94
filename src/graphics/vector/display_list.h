// The shapes of a page, sorted into strips of rows, so that a band costs only what falls into it.
#pragma once

#include "graphics/raster/line.h"
#include "graphics/vector/scene.h"

#include "platform/file.h"

#include <map>
#include <memory>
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

    /// What a list holds in memory, about what the shapes of a standard sheet take. Beyond it the
    /// shapes go on to a scratch file, so that a page of any length is drawn in the same memory.
    static constexpr std::size_t MostHeldBytes = std::size_t{8} << 20;

    /// Nothing is kept, or drawn, outside `clip`.
    explicit DisplayList(const Rect& clip, std::size_t mostHeldBytes = MostHeldBytes);
    DisplayList(DisplayList&&) noexcept;
    DisplayList& operator=(DisplayList&&) noexcept;
    ~DisplayList();

    /// A copy of the mask that lives as long as the list.
    const Mask* Keep(const Mask& mask);
    StyleId AddStyle(const Style& style);

    void AddLine(Point from, Point to, StyleId style);
    /// The vertices of a y-monotone polygon, in pixels.
    void AddConvexPolygon(std::span<const PathPoint> vertices, StyleId style);
    /// The vertices of any polygon, in pixels.
    void AddPolygon(std::span<const PathPoint> vertices, StyleId style);
    void AddPicture(std::unique_ptr<const BandPicture> picture);
    /// Called once the last shape is in, before the first band is drawn. When some shapes went to
    /// the scratch file, the rest follow them, so that drawing holds in memory only where each
    /// strip's commands lie. Throws platform::Error when the scratch file cannot be written.
    void Finish();

    /// Draws the rows that the canvas holds, over what is there. The pixels do not depend on how
    /// the page is cut into bands, nor on what was moved to the scratch file. Throws
    /// platform::Error when the scratch file cannot be read.
    void Render(const Canvas& canvas) const;
    /// True when some shapes are in the scratch file.
    [[nodiscard]] bool Spilled() const { return scratch_ != nullptr; }

private:
    static constexpr int StripRows = 128;

    /// What follows each kind in a strip's commands: a long line, its two ends, each a word; an
    /// area, the index of its first point, one word.
    enum class Kind : std::uint16_t { Style, ShortLine, LongLine, ConvexPolygon, Polygon, Picture };
    /// The most words that one command takes: a long line and its two ends.
    static constexpr std::size_t LongestCommand = 3;

    /// Most shapes are short lines, and these fit into the command itself. A strip holds what it
    /// draws but areas' points and pictures, so that a strip read back from the scratch file needs
    /// nothing else that grows with the page.
    struct Command {
        std::int32_t
            value; ///< a short line's upper column, an area's count of points, else an index
        Kind kind : 4;
        std::int16_t row : 12; ///< a short line's upper row, from the top of the strip
        std::int8_t dx;
        std::int8_t dy;
    };

    /// Its commands are those that `SpilledStrips` hold of it, in order, then those held.
    struct Strip {
        std::vector<Command> commands;
        StyleId lastStyle = ~StyleId(0);
    };

    /// The commands of strips `first` on that one spill wrote one after the other from `offset`:
    /// strip `first + i` ends `ends[i]` commands after it. Strips beyond those wrote nothing.
    struct SpilledStrips {
        std::uint64_t offset;
        int first;
        std::vector<std::uint32_t> ends;
    };

    /// The points of the areas from `first` on, to the next one's `first`.
    struct SpilledAreas {
        std::uint64_t first;
        std::uint64_t offset;
    };

    struct Cursor;
    class Scratch;

    int StripOf(int row) const { return (row - clip_.top) / StripRows; }
    int TopOf(int strip) const { return clip_.top + strip * StripRows; }
    template <class MakeCommand>
    bool AddToStrips(const Rect& bounds, StyleId style, MakeCommand make);
    void AddArea(Kind kind, const Rect& box, std::span<const PathPoint> points, StyleId style);
    /// Moves every command and area point held to the scratch file once they grow too large.
    void SpillWhenFull();
    void Spill();
    /// Reads the next part of the cursor's strip from the scratch file, after what is left of its
    /// `rest`; the commands that the strip holds come last.
    void ReadOn(Cursor& cursor) const;
    /// The points of an area, read back into `read` if they were moved to the scratch file.
    std::span<const PathPoint> Area(Command first, std::size_t count,
                                    std::vector<PathPoint>& read) const;
    void Replay(Cursor& cursor) const;

    Rect clip_;
    std::vector<Strip> strips_;
    std::set<Mask> masks_;
    std::map<Style, StyleId> styleIds_;
    std::vector<Style> styles_;
    std::vector<PathPoint> areaPoints_;
    std::vector<std::unique_ptr<const BandPicture>> pictures_;
    std::size_t mostHeldBytes_;
    /// The most commands of a strip that a band reads back from the scratch file at once, a small
    /// share of what the list holds, so that a page of any density draws in the same memory.
    static constexpr std::size_t ReadBackShare = 512;
    std::size_t mostReadBack_;
    /// The room for commands that the strips hold.
    std::size_t heldCommands_ = 0;
    /// The first point that `areaPoints_` holds; those before it are in the scratch file.
    std::uint64_t firstHeldPoint_ = 0;
    std::vector<SpilledStrips> spilledStrips_;
    std::vector<SpilledAreas> spilledAreas_;
    std::unique_ptr<Scratch> scratch_;
};

} // namespace graphics
