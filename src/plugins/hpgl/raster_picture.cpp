#include "plugins/hpgl/raster_picture.h"

#include "imaging/vectorcode/raster_block.h"
#include "platform/error.h"

namespace plugins::hpgl {
namespace {

using imaging::RasterRowCoding;
using imaging::RasterRowRecord;

constexpr std::size_t LargestBlock = std::size_t{1} << 30;
constexpr int TallestPicture = 4'000'000;

/// Groups of eight items behind a byte whose bits, lowest first, mark the items that are runs. A
/// run is a count less one (255: a 16-bit count follows) and a value.
platform::Bytes CompressGrey(platform::ByteView row)
{
    constexpr std::size_t LongestRun = 0x10000;
    constexpr std::size_t LongCount = 255;
    platform::Bytes packed;
    std::size_t control = 0;
    for (int item = 0; !row.empty(); item = (item + 1) % 8) {
        if (item == 0) {
            control = packed.size();
            packed.push_back(0);
        }
        std::size_t count = 1;
        while (count < std::min(row.size(), LongestRun) && row[count] == row.front())
            ++count;
        if (const std::size_t more = count - 1; more > 0) {
            packed[control] |= 1 << item;
            packed.push_back(static_cast<std::uint8_t>(std::min(more, LongCount)));
            if (more >= LongCount)
                packed.insert(packed.end(), {static_cast<std::uint8_t>(more),
                                             static_cast<std::uint8_t>(more >> 8)});
        }
        packed.push_back(row.front());
        row = row.subspan(count);
    }
    return packed;
}

std::int32_t Whole(double value)
{
    if (!(std::abs(value) < 1 << 30))
        throw platform::FormatError("A raster picture lies far outside the sheet.");
    return static_cast<std::int32_t>(std::lround(value));
}

} // namespace

Frame RasterFrame(RasterAxes axes, Point origin)
{
    switch (axes) {
    case RasterAxes::FeedAlongX: return {{0, 1}, {1, 0}, origin};
    case RasterAxes::FeedAlongY: return {{-1, 0}, {0, 1}, origin};
    default: return {{1, 0}, {0, -1}, origin};
    }
}

void RasterPicture::AddBits(platform::ByteView row, int width)
{
    row = row.first(std::min<std::size_t>(row.size(), (width + 7) / 8));
    while (!row.empty() && row.back() == 0)
        row = row.first(row.size() - 1);
    hasInk_ |= !row.empty();
    Append(static_cast<std::uint32_t>(RasterRowCoding::Bits), row, width);
}

void RasterPicture::AddGrey(platform::ByteView row)
{
    hasInk_ |= std::ranges::any_of(row, [](std::uint8_t grey) { return grey != 255; });
    Append(static_cast<std::uint32_t>(RasterRowCoding::Grey) | RasterRowRecord::Compressed,
           CompressGrey(row), static_cast<int>(row.size()));
}

void RasterPicture::Append(std::uint32_t mode, platform::ByteView data, int width)
{
    if (records_.size() > LargestBlock || height_ == TallestPicture)
        throw platform::FormatError("A raster picture is too large to be converted.");
    imaging::AppendRasterRow(records_, {mode, data});
    width_ = std::max(width_, width);
    ++height_;
}

double RasterPicture::PlaceOn(Sheet& sheet) const
{
    const double dotsPerPixel = double(imaging::JuvUnitsPerInch) / layout_.resolution;
    imaging::RasterBlockHead head = {
        .sourceWidth = width_,
        .sourceHeight = height_,
        .x = Whole(layout_.corner.x / dotsPerPixel),
        .y = Whole(layout_.corner.y / dotsPerPixel),
        .resolution = layout_.resolution,
        .rowDirection = layout_.axes == RasterAxes::Upright,
        .orientation = layout_.axes != RasterAxes::FeedAlongX,
    };
    Point size = {double(width_), double(height_)};
    if (const auto scaled = layout_.scaledSize; scaled && *scaled != Point{} && width_ > 0) {
        size = {scaled->x > 0 ? scaled->x : scaled->y * width_ / height_,
                scaled->y > 0 ? scaled->y : scaled->x * height_ / width_};
        head.targetWidth = std::max(Whole(size.x), 1);
        head.targetHeight = std::max(Whole(size.y), 1);
    }
    size = size * dotsPerPixel;
    if (hasInk_) {
        const Frame frame =
            RasterFrame(layout_.axes, Point{double(head.x), double(head.y)} * dotsPerPixel);
        sheet.Raster(imaging::StoreRasterBlockHead(head), records_,
                     Box::Spanning(frame.origin, frame(size)));
    }
    return size.y;
}

} // namespace plugins::hpgl
