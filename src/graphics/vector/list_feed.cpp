#include "graphics/vector/list_feed.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>

namespace graphics {
namespace {

/// Enough shapes that handing a batch over costs nothing beside adding them, and few enough that
/// the list's thread starts at once.
constexpr std::size_t BatchShapes = 8192;
/// The feed waits when this many batches are not yet in the list, so that a list that is slow to
/// fill never holds the drawing a second time.
constexpr std::size_t MostWaiting = 4;

} // namespace

ListFeed::Batch::Batch() : words(BatchShapes * ShapeWords) {}

ListFeed::ListFeed(DisplayList& list)
    : list_(list), thread_([this](std::stop_token stop) { Fill(stop); })
{}

ListFeed::~ListFeed()
{
    Stop();
}

ListFeed::StyleId ListFeed::AddStyle(const DisplayList::Style& style)
{
    making_.styles.push_back(style);
    Add({Kind::Style, styles_, {}, {}});
    return styles_++;
}

void ListFeed::AddLine(Point from, Point to, StyleId style)
{
    Add({Kind::Line, style, from, to});
}

void ListFeed::AddConvexPolygon(std::span<const PathPoint> vertices, StyleId style)
{
    AddArea(Kind::ConvexPolygon, vertices, style);
}

void ListFeed::AddPolygon(std::span<const PathPoint> vertices, StyleId style)
{
    AddArea(Kind::Polygon, vertices, style);
}

void ListFeed::AddArea(Kind kind, std::span<const PathPoint> vertices, StyleId style)
{
    const Point place{int(making_.points.size()), int(vertices.size())};
    making_.points.insert(making_.points.end(), vertices.begin(), vertices.end());
    Add({kind, style, place, {}});
}

void ListFeed::AddPicture(std::unique_ptr<const BandPicture> picture)
{
    making_.pictures.push_back(std::move(picture));
    Add({Kind::Picture, 0, {}, {}});
}

void ListFeed::Add(const Shape& shape)
{
    // The list's thread read this batch last, so its lines are in that thread's cache: storing
    // past the cache spares each shape the wait for its line to come back.
    const auto words = std::bit_cast<Words>(shape);
    long long* const to = making_.words.data() + making_.shapes * ShapeWords;
#if defined(__x86_64__)
    for (std::size_t word = 0; word < ShapeWords; ++word)
        _mm_stream_si64(to + word, words[word]);
#else
    std::ranges::copy(words, to);
#endif
    if (++making_.shapes == BatchShapes)
        Send();
}

void ListFeed::Send()
{
#if defined(__x86_64__)
    _mm_sfence(); // the stores past the cache are seen before the batch is
#endif

    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return sent_.size() < MostWaiting || failure_; });
    if (failure_)
        std::rethrow_exception(failure_);
    sent_.push_back(std::move(making_));
    if (spare_.empty()) {
        making_ = {};
    } else {
        making_ = std::move(spare_.back());
        spare_.pop_back();
    }
    changed_.notify_all();
}

void ListFeed::Finish()
{
    if (making_.shapes != 0)
        Send();
    std::unique_lock lock(mutex_);
    ended_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return filled_; });
    if (failure_)
        std::rethrow_exception(failure_);
}

void ListFeed::Stop()
{
    thread_.request_stop();
    {
        const std::scoped_lock lock(mutex_);
        changed_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
}

void ListFeed::Fill(std::stop_token stop)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !sent_.empty() || ended_ || stop.stop_requested(); });
        if (stop.stop_requested() || sent_.empty())
            break;
        Batch batch = std::move(sent_.front());
        sent_.pop_front();
        lock.unlock();
        try {
            Apply(batch);
        } catch (...) {
            lock.lock();
            failure_ = std::current_exception();
            break;
        }
        batch.shapes = 0;
        batch.points.clear();
        batch.styles.clear();
        batch.pictures.clear();
        lock.lock();
        spare_.push_back(std::move(batch));
        changed_.notify_all();
    }
    filled_ = true;
    changed_.notify_all();
}

void ListFeed::Apply(Batch& batch)
{
    auto style = batch.styles.begin();
    auto picture = batch.pictures.begin();
    for (std::size_t index = 0; index < batch.shapes; ++index) {
        Words words;
        std::copy_n(batch.words.begin() + std::ptrdiff_t(index * ShapeWords), ShapeWords,
                    words.begin());
        const auto shape = std::bit_cast<Shape>(words);
        const auto area = [&] {
            return std::span(batch.points)
                .subspan(std::size_t(shape.from.x), std::size_t(shape.from.y));
        };
        switch (shape.kind) {
        case Kind::Style: listStyles_.push_back(list_.AddStyle(*style++)); break;
        case Kind::Line: list_.AddLine(shape.from, shape.to, listStyles_[shape.style]); break;
        case Kind::ConvexPolygon: list_.AddConvexPolygon(area(), listStyles_[shape.style]); break;
        case Kind::Polygon: list_.AddPolygon(area(), listStyles_[shape.style]); break;
        case Kind::Picture: list_.AddPicture(std::move(*picture++)); break;
        }
    }
}

} // namespace graphics
