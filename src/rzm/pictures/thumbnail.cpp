#include "rzm/pictures/thumbnail.h"

#include "platform/error.h"
#include "platform/files.h"
#include "rzm/pictures/module_defaults.h"
#include "rzm/pictures/png_codec.h"

#include <bit>
#include <cmath>

namespace rzm {
namespace {

/// Level 15 is drawn a shade below white, as the stored pictures have always been.
constexpr std::uint8_t PaperGrey = 250;

std::vector<PaletteEntry> GreyPalette(int bitsPerPixel)
{
    std::vector<PaletteEntry> palette;
    if (bitsPerPixel == 4) {
        for (int i = 0; i < 16; ++i) {
            const auto grey = static_cast<std::uint8_t>(i == 15 ? PaperGrey : 16 * i);
            palette.push_back({grey, grey, grey, 0});
        }
    } else if (bitsPerPixel == 8) {
        for (int i = 0; i < 256; ++i)
            palette.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
    }
    return palette;
}

/// Greys from the share of paper: lines that are much reduced would vanish without it.
std::array<std::uint8_t, 256> GammaTable(double reduction)
{
    const double exponent = reduction > 60 ? 2.4 : 1.2;
    std::array<std::uint8_t, 256> table{};
    for (int i = 1; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(255 * std::pow(i / 255.0, exponent));
    return table;
}

} // namespace

CThumbnail::CThumbnail(int sourceWidth, int sourceHeight, int outputHeight, int largestWidth,
                       int bitsPerPixel)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || outputHeight <= 0 ||
        (bitsPerPixel != 4 && bitsPerPixel != 8))
        return;
    const int width = static_cast<int>(std::min<std::int64_t>(
        std::int64_t(outputHeight) * sourceWidth / sourceHeight, largestWidth));
    if (width <= 0)
        return;
    bitmap_ = Dib(width, outputHeight, bitsPerPixel, GreyPalette(bitsPerPixel));
    ratio_ = double(sourceHeight) / outputHeight;
    gamma_ = GammaTable(ratio_);
    paperCounts_.assign(width, 0);
}

void CThumbnail::Copy8BitBitmap(const GreyRows& raster)
{
    const int rows = std::min(bitmap_.height, raster.height);
    const int columns = std::min(bitmap_.width, raster.width);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* source = raster.bytes.data() + raster.rowPitch * y;
        for (int x = 0; x < columns; ++x) {
            const int level = source[x] & 0x0F;
            bitmap_.SetIndex(x, y, bitmap_.bitsPerPixel == 8 ? level * 17 : level);
        }
    }
}

void CThumbnail::Copy4BitBitmap(std::span<const std::uint8_t> rows, std::size_t rowPitch)
{
    for (int y = 0; y < bitmap_.height && rowPitch * (y + 1) <= rows.size(); ++y) {
        const auto row = rows.subspan(rowPitch * y, rowPitch);
        for (int x = 0; x < bitmap_.width && std::size_t(x / 2) < row.size(); ++x) {
            const int level = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
            const int grey = level == 15 ? PaperGrey : level * 16;
            bitmap_.SetIndex(x, y, bitmap_.bitsPerPixel == 8 ? grey : level);
        }
    }
}

void CThumbnail::AddToThumbnail(const records::BitmapHead& band)
{
    if (!HasBitmap())
        return;
    for (int y = 0; y < band.height && outputRowsDone_ < bitmap_.height; ++y) {
        const std::uint8_t* row = band.Row(y);
        for (int x = 0; x < std::min(band.width, sourceWidth_); ++x) {
            const auto column =
                std::min<std::size_t>(std::size_t(x / ratio_), paperCounts_.size() - 1);
            paperCounts_[column] += (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
        ++rowsInBlock_;
        ++sourceRowsDone_;
        if (sourceRowsDone_ >= static_cast<int>(std::lround((outputRowsDone_ + 1) * ratio_)))
            WriteOutputRow();
    }
}

void CThumbnail::FinishThumbnail()
{
    if (HasBitmap() && rowsInBlock_ > 0 && outputRowsDone_ < bitmap_.height)
        WriteOutputRow();
}

void CThumbnail::WriteOutputRow()
{
    for (int column = 0; column < bitmap_.width; ++column) {
        // The columns of the source that this output pixel covers.
        const int first = static_cast<int>(std::lround(column * ratio_));
        const int last =
            std::min(sourceWidth_, static_cast<int>(std::lround((column + 1) * ratio_)));
        const std::int64_t area = std::int64_t(std::max(last - first, 1)) * rowsInBlock_;
        const int share =
            static_cast<int>(std::min<std::int64_t>(255, paperCounts_[column] * 256 / area));
        const int grey = gamma_[share];
        bitmap_.SetIndex(column, outputRowsDone_, bitmap_.bitsPerPixel == 8 ? grey : grey >> 4);
        paperCounts_[column] = 0;
    }
    rowsInBlock_ = 0;
    ++outputRowsDone_;
}

bool CThumbnail::ScaleThumbnail(int width, int height, int largestWidth)
{
    if (!HasBitmap() || width <= 0 || height <= 0)
        return false;
    const double x = double(bitmap_.width) / width;
    const double y = double(bitmap_.height) / height;
    const int blockWidth = std::max(1, static_cast<int>(std::lround(x)));
    const int blockHeight = std::max(1, static_cast<int>(std::lround(y)));

    int start = 0;
    const bool clipped = width > largestWidth;
    if (clipped) {
        start = static_cast<int>(std::int64_t(bitmap_.width) * (width - largestWidth) / width);
        width = largestWidth;
    }

    Dib scaled(width, height, bitmap_.bitsPerPixel, bitmap_.palette);
    for (int row = 0; row < height; ++row) {
        const int top = static_cast<int>(row * y);
        for (int column = 0; column < width; ++column) {
            const int left = start + static_cast<int>(column * x);
            int count = 0;
            int levels = 0;
            int red = 0;
            int green = 0;
            int blue = 0;
            for (int sy = top; sy < std::min(top + blockHeight, bitmap_.height); ++sy) {
                for (int sx = left; sx < std::min(left + blockWidth, bitmap_.width); ++sx) {
                    const int index = bitmap_.Index(sx, sy);
                    levels += index;
                    red += bitmap_.palette[index].red;
                    green += bitmap_.palette[index].green;
                    blue += bitmap_.palette[index].blue;
                    ++count;
                }
            }
            count = std::max(count, 1);
            if (bitmap_.bitsPerPixel == 4)
                // Level 0 is kept for what is wholly black at full size.
                scaled.SetIndex(column, row, std::max(levels / count, 1));
            else
                scaled.SetIndex(
                    column, row,
                    GetClosestColor(scaled.palette, red / count, green / count, blue / count));
        }
    }
    bitmap_ = std::move(scaled);
    if (clipped)
        AddClipTear();
    return true;
}

bool CThumbnail::ScaleThumbnail(int width, int height)
{
    return ScaleThumbnail(width, height, Defaults().pictures.thumbnailMaxWidth);
}

void CThumbnail::AddClipTear()
{
    if (!HasBitmap())
        return;
    constexpr std::array<int, 8> Depth = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int y = 0; y < bitmap_.height; ++y) {
        const int torn = 4 + Depth[y % 8];
        for (int x = 0; x < std::min(torn, bitmap_.width); ++x)
            bitmap_.SetIndex(x, y, TearIndex);
        if (torn < bitmap_.width)
            bitmap_.SetIndex(torn, y, TearEdgeIndex);
    }
}

void CThumbnail::SetRedPalette()
{
    for (int i = 0; i < 15 && std::size_t(i) < bitmap_.palette.size(); ++i)
        bitmap_.palette[i] = {std::uint8_t(8 * i), std::uint8_t(12 * i), 255, 0};
}

std::size_t CThumbnail::SaveThumbnailToFile(const std::string& path) const
{
    if (!HasBitmap())
        return 0;
    const auto png = EncodePng(bitmap_);
    if (!png)
        return 0;
    try {
        platform::ReplaceFile(path, platform::ByteView(*png));
    } catch (const platform::Error&) {
        return 0;
    }
    return png->size();
}

} // namespace rzm
