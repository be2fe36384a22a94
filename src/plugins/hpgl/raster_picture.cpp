#include "plugins/hpgl/raster_picture.h"

#include "imaging/vectorcode/raster_block.h"
#include "platform/error.h"

namespace plugins::hpgl {
namespace {

using imaging::RasterRowCoding;
using imaging::RasterRowRecord;

constexpr std::size_t LargestBlock = std::size_t{1} << 30;
constexpr int TallestPicture = 4'000'000;
constexpr std::uint8_t WhiteBits = 0;
constexpr std::uint8_t WhiteGrey = 255;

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

std::uint8_t ReverseBits(std::uint8_t byte)
{
    byte = static_cast<std::uint8_t>(byte << 4 | byte >> 4);
    byte = static_cast<std::uint8_t>((byte & 0x33) << 2 | (byte >> 2 & 0x33));
    return static_cast<std::uint8_t>((byte & 0x55) << 1 | (byte >> 1 & 0x55));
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
    Append(row.first(std::min<std::size_t>(row.size(), (width + 7) / 8)), WhiteBits, width);
}

void RasterPicture::AddGrey(platform::ByteView row)
{
    grey_ = true;
    Append(row, WhiteGrey, static_cast<int>(row.size()));
}

void RasterPicture::Append(platform::ByteView row, std::uint8_t white, int width)
{
    if (inkedBytes_ > LargestBlock || Height() == TallestPicture)
        throw platform::FormatError("A raster picture is too large to be converted.");
    while (!row.empty() && row.back() == white)
        row = row.first(row.size() - 1);
    rows_.push_back(platform::ToBytes(row));
    inkedBytes_ += row.size();
    width_ = std::max(width_, width);
}

platform::Bytes RasterPicture::Records(bool mirrored) const
{
    const std::size_t rowSize = grey_ ? width_ : (width_ + 7) / 8;
    if (rowSize * rows_.size() > LargestBlock)
        throw platform::FormatError("A raster picture is too large to be converted.");
    const int padding = static_cast<int>(rowSize * 8) - width_;
    platform::Bytes records;
    for (platform::Bytes row : rows_) {
        if (grey_ || (mirrored && !row.empty()))
            row.resize(rowSize, grey_ ? WhiteGrey : WhiteBits);
        if (mirrored)
            std::ranges::reverse(row);
        if (grey_) {
            constexpr auto Mode =
                static_cast<std::uint32_t>(RasterRowCoding::Grey) | RasterRowRecord::Compressed;
            imaging::AppendRasterRow(records, {Mode, CompressGrey(row)});
            continue;
        }
        for (std::size_t i = 0; mirrored && i < row.size(); ++i) {
            const int following = i + 1 < row.size() ? row[i + 1] : 0;
            row[i] = ReverseBits(static_cast<std::uint8_t>((following << 8 | row[i]) >> padding));
        }
        imaging::AppendRasterRow(records, {static_cast<std::uint32_t>(RasterRowCoding::Bits), row});
    }
    return records;
}

double RasterPicture::PlaceOn(Sheet& sheet) const
{
    imaging::RasterBlockHead head = {
        .sourceWidth = width_, .sourceHeight = Height(), .resolution = layout_.resolution};
    Point size = {double(width_), double(Height())};
    if (const auto scaled = layout_.scaledSize; scaled && *scaled != Point{} && width_ > 0) {
        head.targetWidth =
            std::max(Whole(scaled->x > 0 ? scaled->x : scaled->y * size.x / size.y), 1);
        head.targetHeight =
            std::max(Whole(scaled->y > 0 ? scaled->y : scaled->x * size.y / size.x), 1);
        size = {double(*head.targetWidth), double(*head.targetHeight)};
    }
    const double dotsPerPixel = double(imaging::JuvUnitsPerInch) / layout_.resolution;
    if (inkedBytes_ == 0)
        return size.y * dotsPerPixel;

    // The rows of a block run up or to the left, never to the right. So an upright picture is
    // stored mirrored, from its top right corner downwards.
    constexpr std::uint8_t RowsReversed = 2;
    const bool upright = layout_.axes == RasterAxes::Upright;
    const Point corner = {std::round(layout_.corner.x / dotsPerPixel),
                          std::round(layout_.corner.y / dotsPerPixel)};
    head.x = Whole(upright ? corner.x + size.x : corner.x);
    head.y = Whole(corner.y);
    head.rowDirection = upright ? RowsReversed : 0;
    head.orientation = layout_.axes != RasterAxes::FeedAlongX;
    const Point opposite = RasterFrame(layout_.axes, corner)(size);
    sheet.Raster(imaging::StoreRasterBlockHead(head), Records(upright),
                 Box::Spanning(corner * dotsPerPixel, opposite * dotsPerPixel));
    return size.y * dotsPerPixel;
}

} // namespace plugins::hpgl
