// Fills a display list on a thread of its own, with the shapes in the order in which they come, so
// that decoding a drawing and sorting its shapes into strips run side by side. The list that it
// fills is the one that the same calls on the list itself would make.
#pragma once

#include "graphics/vector/display_list.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace graphics {

/// Its calls come from one thread; the list must not be used by any other until Finish.
class ListFeed {
public:
    /// The feed's own numbers for the styles, which the list's thread turns into the list's.
    using StyleId = std::uint32_t;

    explicit ListFeed(DisplayList& list);
    ListFeed(const ListFeed&) = delete;
    ListFeed& operator=(const ListFeed&) = delete;
    /// Without Finish, what was not yet added is dropped.
    ~ListFeed();

    /// The list's masks are not touched by its thread while it is filled.
    const Mask* Keep(const Mask& mask) { return list_.Keep(mask); }
    StyleId AddStyle(const DisplayList::Style& style);
    void AddLine(Point from, Point to, StyleId style);
    void AddConvexPolygon(std::span<const PathPoint> vertices, StyleId style);
    void AddPolygon(std::span<const PathPoint> vertices, StyleId style);
    void AddPicture(std::unique_ptr<const BandPicture> picture);

    /// Waits until the list holds every shape. Throws what adding them to the list threw, which is
    /// also thrown by the next call after the failure.
    void Finish();

private:
    enum class Kind : std::uint32_t { Style, Line, ConvexPolygon, Polygon, Picture };

    /// A line's two ends, or an area's first point in `points` and its count.
    struct Shape {
        Kind kind;
        StyleId style;
        Point from;
        Point to;
    };

    /// Words of the shapes' bytes, written past the cache (see Add).
    static constexpr std::size_t ShapeWords = 3;
    using Words = std::array<long long, ShapeWords>;
    static_assert(sizeof(Shape) == sizeof(Words) &&
                  std::has_unique_object_representations_v<Shape>);

    struct Batch {
        Batch();

        std::size_t shapes = 0;
        std::vector<long long> words;
        std::vector<PathPoint> points;
        std::vector<DisplayList::Style> styles;
        std::vector<std::unique_ptr<const BandPicture>> pictures;
    };

    void Add(const Shape& shape);
    void AddArea(Kind kind, std::span<const PathPoint> vertices, StyleId style);
    /// Hands the batch being made to the list's thread.
    void Send();
    void Stop();
    void Fill(std::stop_token stop);
    void Apply(Batch& batch);

    /// What each thread writes lies on lines of its own: a line that one thread writes for each
    /// shape and the other reads for each shape would go back and forth between their caches.
    static constexpr std::size_t CacheLine = 128;

    DisplayList& list_;

    /// Of the calling thread.
    alignas(CacheLine) Batch making_;
    StyleId styles_ = 0;

    alignas(CacheLine) std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> sent_;
    std::vector<Batch> spare_;
    bool ended_ = false;
    bool filled_ = false;
    std::exception_ptr failure_;

    /// Of the list's thread.
    alignas(CacheLine) std::vector<DisplayList::StyleId> listStyles_;
    std::jthread thread_;
};

} // namespace graphics
