#include "graphics/drawing/band_loop.h"

#include "platform/progress.h"

#include <malloc.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace graphics {
namespace {

/// More threads than this only wait for the consumer.
constexpr int MostUsefulThreads = 6;
/// One band for the consumer, and one that is ready for it.
constexpr int SpareBands = 2;

/// The size from which the allocator maps a block of its own, which it gives back once freed.
constexpr int LeastMappedBlock = 128 * 1024;

/// Bands, their copies for the coding pool and their codes are blocks of hundreds of kilobytes,
/// made and freed on a dozen threads. Left to itself, the allocator gives each of these threads a
/// heap of its own, whose freed blocks only that heap reuses, and raises the size from which it
/// maps a block apart to the largest block freed so far, letting every heap keep twice that much
/// free memory at its end: a dense page, whose codes are larger, then kept megabytes of freed
/// blocks in the threads' heaps. So the threads share one heap, which they take only a few times
/// for each band, and blocks from 128 kB are mapped apart, so that each goes back to the system
/// when it is freed. Set once, for the whole process, before the first band: threads that already
/// have a heap keep it, and those started later share the heaps there are.
///
/// One heap, not a few: with two or four, a sheet in one pen with ten times the segments still
/// took 1.10 and 1.08 times the memory of the sheet, against 1.06 with one, and a process that
/// prints again and again peaks higher (four heaps: 40 MB against 34). Sharing costs no time
/// that shows: the station's threads take the heap for blocks that their own cache of small blocks
/// does not hold, a few times for each band, and printing, showing a sheet and drawing bands on six
/// threads take the same time with one heap as with one for each thread, within their runs' spread.
void ShareOneHeap()
{
    static const bool shared = [] {
        const bool oneHeap = ::mallopt(M_ARENA_MAX, 1) == 1;
        const bool mappedApart = ::mallopt(M_MMAP_THRESHOLD, LeastMappedBlock) == 1;
        return oneHeap && mappedApart;
    }();
    (void)shared;
}

int ThreadsFor(const BandOptions& options)
{
    if (options.threads > 0)
        return options.threads;
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MostUsefulThreads);
}

/// A ring of bands that workers fill ahead of the one thread that takes them in order. Without
/// workers, a band is drawn when it is taken.
class BandRing {
public:
    BandRing(const Page& page, int rows, int workerCount)
        : page_(page), rows_(rows), bandCount_((page.Height() + rows - 1) / rows)
    {
        const int slotCount = workerCount == 0 ? 1 : std::min(workerCount + SpareBands, bandCount_);
        for (int i = 0; i < slotCount; ++i)
            slots_.push_back({records::BandBitmap(page.Width(), rows), false, {}});
        for (int i = 0; i < workerCount; ++i)
            workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
    }

    /// Waits for the next band, which stays valid until `Release`.
    records::BitmapHead Take()
    {
        if (workers_.empty()) {
            Draw(released_);
            return BandOf(released_);
        }
        std::unique_lock lock(mutex_);
        const Slot& slot = SlotOf(released_);
        changed_.wait(lock, [&] { return slot.finished; });
        if (slot.failure)
            std::rethrow_exception(slot.failure);
        return BandOf(released_);
    }

    void Release()
    {
        const std::scoped_lock lock(mutex_);
        SlotOf(released_++).finished = false;
        changed_.notify_all();
    }

private:
    struct Slot {
        records::BandBitmap bitmap;
        bool finished;
        std::exception_ptr failure;
    };

    Slot& SlotOf(int band) { return slots_[static_cast<std::size_t>(band) % slots_.size()]; }

    records::BitmapHead BandOf(int band)
    {
        return SlotOf(band).bitmap.Head().Rows(0, std::min(rows_, page_.Height() - band * rows_));
    }

    void Draw(int band)
    {
        const records::BitmapHead bitmap = BandOf(band);
        bitmap.FillWhite();
        page_.Draw(bitmap, band * rows_);
    }

    void Work(const std::stop_token& stop)
    {
        const auto hasRoom = [&] { return started_ < released_ + std::ssize(slots_); };
        std::unique_lock lock(mutex_);
        while (changed_.wait(lock, stop, hasRoom) && !stop.stop_requested() &&
               started_ < bandCount_) {
            const int band = started_++;
            lock.unlock();
            std::exception_ptr failure;
            try {
                Draw(band);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            SlotOf(band).failure = failure;
            SlotOf(band).finished = true;
            changed_.notify_all();
        }
    }

    const Page& page_;
    const int rows_;
    const int bandCount_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    int started_ = 0;
    int released_ = 0;
    /// Last, so that they are stopped and joined before anything that they use goes.
    std::vector<std::jthread> workers_;
};

} // namespace

void RenderBands(const Page& page, const BandConsumer& consume, const BandOptions& options)
{
    ShareOneHeap();
    const int rows = std::clamp(options.rows, 1, page.Height());
    const int threads = ThreadsFor(options);
    // A file is decoded by one worker, which still runs beside the consumer.
    const int workers = threads == 1 || rows == page.Height() ? 0
                        : page.DrawsInParallel()              ? threads
                                                              : 1;

    BandRing ring(page, rows, workers);
    const auto size = static_cast<std::uint64_t>(page.Height());
    for (int firstRow = 0; firstRow < page.Height(); firstRow += rows) {
        const records::BitmapHead band = ring.Take();
        consume(band, firstRow);
        ring.Release();
        const auto done = static_cast<std::uint64_t>(firstRow + band.height);
        platform::ReportOrThrow(options.progress, {{}, done, size, done, size});
    }
}

records::BandBitmap RenderBitmap(const Page& page)
{
    records::BandBitmap whole(page.Width(), page.Height());
    RenderBands(page, [&](const records::BitmapHead& band, int firstRow) {
        std::ranges::copy(band.Bytes(), whole.Head().Row(firstRow));
    });
    return whole;
}

} // namespace graphics
