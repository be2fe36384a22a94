#include "shopfloor/render/metafile.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace shopfloor::render {
namespace {

enum class Record : std::uint32_t { Header = 1, End = 14, StretchBitmap = 81 };

constexpr std::uint32_t HeaderSize = 88;
constexpr std::uint32_t BitmapRecordSize = 80;
constexpr std::uint32_t BitmapInfoSize = 40;
constexpr std::uint32_t EndSize = 20;
constexpr std::uint32_t Version = 0x10000;
constexpr std::uint32_t SourceCopy = 0x00CC0020;

/// The frame of a metafile is given in hundredths of a millimetre.
int HundredthsOfMillimetre(int dots, int dotsPerMetre)
{
    return static_cast<int>(std::lround(dots * 100'000.0 / std::max(dotsPerMetre, 1)));
}

} // namespace

platform::Bytes EncodeMetafile(const QImage& picture)
{
    const QImage rows = picture.convertToFormat(QImage::Format_BGR888);
    const int width = rows.width();
    const int height = rows.height();
    const auto pixelBytes = static_cast<std::uint32_t>(rows.sizeInBytes());
    const std::uint32_t bitmapSize = BitmapRecordSize + BitmapInfoSize + pixelBytes;
    const int frameWidth = HundredthsOfMillimetre(width, rows.dotsPerMeterX());
    const int frameHeight = HundredthsOfMillimetre(height, rows.dotsPerMeterY());

    platform::ByteWriter out;
    const auto bounds = [&] { out.I32(0).I32(0).I32(width - 1).I32(height - 1); };

    out.Write(Record::Header).U32(HeaderSize);
    bounds();
    out.I32(0).I32(0).I32(frameWidth).I32(frameHeight).Put(" EMF").U32(Version);
    out.U32(HeaderSize + bitmapSize + EndSize).U32(3).U16(1).U16(0); // bytes, records, handles
    out.U32(0).U32(0).U32(0);                                        // no description, no palette
    out.I32(width).I32(height).I32(frameWidth / 100).I32(frameHeight / 100);

    out.Write(Record::StretchBitmap).U32(bitmapSize);
    bounds();
    out.I32(0).I32(0).I32(0).I32(0).I32(width).I32(height); // target, source and its size
    out.U32(BitmapRecordSize)
        .U32(BitmapInfoSize)
        .U32(BitmapRecordSize + BitmapInfoSize)
        .U32(pixelBytes);
    out.U32(0).U32(SourceCopy).I32(width).I32(height);
    out.U32(BitmapInfoSize).I32(width).I32(height).U16(1).U16(24).U32(0).U32(pixelBytes);
    out.I32(rows.dotsPerMeterX()).I32(rows.dotsPerMeterY()).U32(0).U32(0);
    for (int y = height - 1; y >= 0; --y)
        out.Put({rows.constScanLine(y), std::size_t(3 * width)})
            .Fill(rows.bytesPerLine() - 3 * width);

    out.Write(Record::End).U32(EndSize).U32(0).U32(16).U32(EndSize);
    return out.Release();
}

} // namespace shopfloor::render
