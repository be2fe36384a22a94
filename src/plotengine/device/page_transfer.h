// Takes one page to the plotter: asks for memory, has the page drawn into it, and hands it over.
//
//     PageTransfer transfer(device, job, options);      // job.Length is the page's length
//     while (transfer.RequestMemory() == MemoryAnswer::Wait)
//         ...pause, and look for a cancel
//     transfer.Send([&](const BitmapHead& band, int row) { sheet.DrawBand(band, row); });
//
// A page that the plotter cannot hold is drawn into band files first, because paper that has
// begun to move cannot wait for the renderer. Its bands then go to the two halves of the memory in
// turn. The first band of any page goes as drawn, the others in the form of the interface level.
#pragma once

#include "plotengine/device/plotter_device.h"
#include "records/device_job.h"
#include "records/group4_runs.h"

#include <functional>

namespace plotengine {

/// Lines of a page's memory that lie before its first row, and again behind its last.
inline constexpr int PageMarginLines = 20;

/// The phases of the progress display.
enum class PrintStage { Rasterising = 0, Swapping = 1, Sending = 2, Waiting = 3 };

enum class MemoryAnswer { Granted, Wait, Refused };

struct TransferOptions {
    records::Destination destination = records::Destination::None;
    /// For band files; empty for the station's temporary folder.
    std::string swapFolder = {};
    /// False stops the page with platform::Cancelled.
    std::function<bool(PrintStage)> progress = {};
    /// The last moment at which the plotter has nothing of the page. May throw.
    std::function<void()> beforeHandOver = {};
};

/// A failed call to the device, or a band file that cannot be written or read, throws.
class PageTransfer {
public:
    /// Fills `band` with the page's rows from `firstRow` on; a set bit is white.
    using Painter = std::function<void(const records::BitmapHead& band, int firstRow)>;

    PageTransfer(PlotterDevice& device, records::JOB2 job, TransferOptions options);

    /// Settles for split memory when that is what the plotter offers.
    [[nodiscard]] MemoryAnswer RequestMemory();
    /// After `Granted`. The plotter has the whole page when this returns.
    void Send(const Painter& paint);

private:
    void SendInBands(const Painter& paint, platform::ByteSpan memory);
    void FollowBand();
    void HandOver();
    void Call(std::uint32_t code);
    void Report(PrintStage stage) const;
    [[nodiscard]] records::BitmapHead Rows(platform::ByteSpan memory, int first, int count) const;

    PlotterDevice& device_;
    records::JOB2 job_;
    TransferOptions options_;
    int pageLength_;
    int rowBytes_;
    int halfLength_ = 0; ///< 0 while the memory is not split.
    std::uint32_t buffer_ = records::JOB2::NoBuffer;
};

/// The lines of a page for a drawing of `length`: a long one in fours, and no short one.
[[nodiscard]] int PageLengthFor(int length, int minLength, records::Destination destination);

} // namespace plotengine
