#include "graphics/drawing/blocks/block_rows.h"
#include "graphics/drawing/blocks/dither.h"
#include "platform/bytes.h"

namespace graphics {
namespace {

using imaging::Interval;
using imaging::RasterRowRecord;
using Greys = std::vector<std::uint8_t>;

/// Groups of eight items follow a control byte, lowest bit first: a clear bit is one pixel, and a
/// set bit a count and a pixel that comes once more than the count says.
void Unpack(imaging::ByteView packed, std::size_t width, Greys& pixels)
{
    constexpr std::size_t LongCount = 255;
    platform::ByteReader reader(packed);
    while (!reader.AtEnd() && pixels.size() < width) {
        const unsigned control = reader.U8();
        for (int item = 0; item < 8 && !reader.AtEnd(); ++item) {
            std::size_t count = 0;
            if (control >> item & 1) {
                count = reader.U8();
                if (count == LongCount)
                    count = reader.U16();
            }
            pixels.insert(pixels.end(), count + 1, reader.U8());
        }
    }
}

/// What the record leaves out is white.
void ReadRow(const RasterRowRecord& record, std::size_t width, Greys& pixels)
{
    if (record.mode & RasterRowRecord::Solid) {
        pixels.assign(width, BlackGrey);
        return;
    }

    pixels.clear();
    if (record.mode & RasterRowRecord::Compressed)
        Unpack(record.data, width, pixels);
    else
        pixels.assign(record.data.begin(), record.data.end());

    if (record.mode & RasterRowRecord::Bilevel) {
        for (std::uint8_t& pixel : pixels)
            pixel = pixel != 0 ? BlackGrey : WhiteGrey;
    }
    pixels.resize(width, WhiteGrey);
}

/// `row` holds the output positions from `firstColumn` on.
void Screen(Greys& row, const BlockFrame& frame, int firstColumn, int outputRow)
{
    const int across = frame.rows.OnPage({outputRow, outputRow + 1}).first;
    const int step = frame.columns.backward ? -1 : 1;
    int along = frame.columns.OnPage({firstColumn, firstColumn + 1}).first;
    for (std::uint8_t& grey : row) {
        const bool ink = frame.columns.vertical ? ScreenHasInk(grey, across, along)
                                                : ScreenHasInk(grey, along, across);
        grey = ink ? BlackGrey : WhiteGrey;
        along += step;
    }
}

void InkRow(const Greys& row, const BlockFrame& frame, int firstColumn, int outputRow,
            const Canvas& canvas)
{
    const auto columnOf = [&](auto at) { return firstColumn + static_cast<int>(at - row.begin()); };
    auto start = std::ranges::find(row, BlackGrey);
    while (start != row.end()) {
        const auto end = std::find(start, row.end(), WhiteGrey);
        canvas.FillRect(frame.OnPage({columnOf(start), columnOf(end)}, {outputRow, outputRow + 1}),
                        Ink{});
        start = std::find(end, row.end(), BlackGrey);
    }
}

} // namespace

int DrawGreyRows(const imaging::RasterBlock& block, const BlockFrame& frame, Dither dither,
                 const Canvas& canvas)
{
    const int rowCount = static_cast<int>(block.rows.size());
    const Interval columns = frame.columns.Within(canvas.Clip());
    const Interval rows = frame.rows.Within(canvas.Clip());

    std::vector<std::size_t> sampled;
    for (int column = columns.first; column < columns.end; ++column)
        sampled.push_back(static_cast<std::size_t>(frame.columns.SourceOf(column)));

    ErrorDiffuser diffuser(sampled.size());
    Greys source;
    Greys output(sampled.size());
    int rowInSource = -1;
    for (int row = rows.first; row < rows.end && frame.rows.SourceOf(row) < rowCount; ++row) {
        if (rowInSource != frame.rows.SourceOf(row)) {
            rowInSource = frame.rows.SourceOf(row);
            ReadRow(block.rows[static_cast<std::size_t>(rowInSource)],
                    static_cast<std::size_t>(frame.columns.sourceSize), source);
        }
        std::ranges::transform(sampled, output.begin(), [&](std::size_t x) { return source[x]; });

        if (dither == Dither::ErrorDiffusion)
            diffuser.Diffuse(output);
        else
            Screen(output, frame, columns.first, row);
        InkRow(output, frame, columns.first, row, canvas);
    }
    return rowCount;
}

} // namespace graphics
