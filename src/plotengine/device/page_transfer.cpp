#include "plotengine/device/page_transfer.h"

#include "graphics/rolls/band_file.h"
#include "graphics/rolls/band_layout.h"
#include "platform/error.h"

#include <fmt/format.h>

namespace plotengine {
namespace {

using records::BitmapHead;
using records::DeviceJobFlags;
using records::JOB2;

constexpr int ShortestLastBand = 40;
constexpr std::chrono::milliseconds BusyPause{50};

/// Even, for the levels that weave rows in pairs. A short rest borrows from the band before it.
std::vector<int> BandLengths(int pageLength, int halfLength)
{
    const int full = halfLength / 2 * 2;
    std::vector<int> lengths;
    for (int left = pageLength; left > 0; left -= lengths.back()) {
        const bool leavesTooFew = left - full < ShortestLastBand && full > ShortestLastBand;
        lengths.push_back(left <= full ? left : leavesTooFew ? full - ShortestLastBand : full);
    }
    return lengths;
}

} // namespace

PageTransfer::PageTransfer(PlotterDevice& device, JOB2 job, TransferOptions options)
    : device_(device),
      job_(std::move(job)),
      options_(std::move(options)),
      pageLength_(static_cast<int>(job_.Length)),
      rowBytes_(static_cast<int>(job_.BytesPerLine))
{}

MemoryAnswer PageTransfer::RequestMemory()
{
    job_.Answer = JOB2::NoBuffer;
    Call(DeviceCall::GetBuffer);
    switch (job_.Answer) {
    case JOB2::NoBuffer: return MemoryAnswer::Wait;
    case JOB2::Refused: return MemoryAnswer::Refused;
    case JOB2::BandThePage:
        if (halfLength_ != 0 || job_.HalfBandLength < 2 || job_.HalfBandLength > job_.Length)
            return MemoryAnswer::Refused;
        halfLength_ = static_cast<int>(job_.HalfBandLength);
        job_.Flags |= DeviceJobFlags::Banded;
        job_.Length = 2 * job_.HalfBandLength;
        return RequestMemory();
    default: buffer_ = job_.Answer; return MemoryAnswer::Granted;
    }
}

void PageTransfer::Send(const Painter& paint)
{
    const std::size_t lines = (halfLength_ != 0 ? 2 * halfLength_ : pageLength_);
    const platform::SharedMemory memory =
        device_.Buffer(buffer_, (lines + 2 * PageMarginLines) * rowBytes_);
    if (halfLength_ != 0)
        return SendInBands(paint, memory.Data());

    Report(PrintStage::Rasterising);
    paint(Rows(memory.Data(), 0, pageLength_), 0);
    Report(PrintStage::Sending);
    HandOver();
}

void PageTransfer::SendInBands(const Painter& paint, platform::ByteSpan memory)
{
    const std::vector<int> lengths = BandLengths(pageLength_, halfLength_);
    const int bands = static_cast<int>(lengths.size());
    const graphics::BandSpool spool(options_.swapFolder);
    for (int number = 0, row = 0; number < bands; row += lengths[number++]) {
        Report(PrintStage::Rasterising);
        BitmapHead band = Rows(memory, 0, lengths[number]);
        paint(band, row);
        if (number > 0)
            band = graphics::PrepareBandForDevice(band, options_.destination,
                                                  static_cast<int>(device_.Level()));
        Report(PrintStage::Swapping);
        spool.WriteBandToDisk(band, number);
    }

    for (int number = 0; number < bands; ++number) {
        spool.ReadBandFromDisk(Rows(memory, number % 2 * halfLength_, halfLength_), number);
        job_.Length = lengths[number];
        SetBits(job_.Flags, DeviceJobFlags::LastBand, number == bands - 1);
        if (number == 0)
            HandOver();
        FollowBand();
    }
}

void PageTransfer::FollowBand()
{
    job_.Flags &= ~DeviceJobFlags::Busy;
    for (;;) {
        Report(PrintStage::Sending);
        Call(DeviceCall::FollowBand);
        if ((job_.Flags & (DeviceJobFlags::Busy | DeviceJobFlags::LastBand)) !=
            DeviceJobFlags::Busy)
            return;
        std::this_thread::sleep_for(BusyPause);
    }
}

void PageTransfer::HandOver()
{
    if (options_.beforeHandOver)
        options_.beforeHandOver();
    Call(DeviceCall::HandOver);
}

void PageTransfer::Call(std::uint32_t code)
{
    if (!device_.Exchange(code, job_))
        throw platform::Error(fmt::format(
            "The plotter did not take {}. Check that it is switched on.", job_.FileName));
}

void PageTransfer::Report(PrintStage stage) const
{
    if (options_.progress && !options_.progress(stage))
        throw platform::Cancelled();
}

BitmapHead PageTransfer::Rows(platform::ByteSpan memory, int first, int count) const
{
    return BitmapHead{rowBytes_ * 8, 0, rowBytes_, memory.data()}.Rows(PageMarginLines + first,
                                                                       count);
}

int PageLengthFor(int length, int minLength, records::Destination destination)
{
    constexpr int LongPage = 40'000;
    constexpr int ShortestPage = 3000;
    constexpr int ShortestMarjelPage = 4394;
    if (length >= LongPage)
        length = (length + 3) / 4 * 4;
    const bool marjel = HasAny(destination, records::Destination::Marjel);
    return std::max({length, minLength, marjel ? ShortestMarjelPage : ShortestPage});
}

} // namespace plotengine
