#include "plugins/hpgl/raster_compression.h"

#include "imaging/rasterdecode/row_decoder.h"
#include "platform/error.h"

#include <fmt/format.h>

namespace plugins::hpgl {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::ByteSpan;
using platform::ByteView;

constexpr std::size_t LongestRow = 3 * imaging::MaxRowWidth;

/// The bytes of a row from `offset` on, which grows to have them.
ByteSpan Place(Bytes& row, std::size_t offset, std::size_t count)
{
    if (offset + count > LongestRow)
        throw platform::FormatError("A raster row is too long.");
    row.resize(std::max(row.size(), offset + count));
    return ByteSpan(row).subspan(offset, count);
}

/// Plotters take what there is of a run that the row's data cuts short.
std::size_t Copy(ByteReader& in, std::size_t count, Bytes& row, std::size_t offset)
{
    const ByteView bytes = in.Take(std::min(count, in.Remaining()));
    std::ranges::copy(bytes, Place(row, offset, bytes.size()).begin());
    return offset + bytes.size();
}

std::size_t Repeat(ByteReader& in, std::size_t count, Bytes& row, std::size_t offset)
{
    if (in.AtEnd())
        return offset;
    std::ranges::fill(Place(row, offset, count), in.U8());
    return offset + count;
}

/// A field with all its bits set goes on in the following bytes, as long as they are 255.
std::size_t Extended(ByteReader& in, std::size_t field, std::size_t allSet)
{
    for (bool more = field == allSet; more && !in.AtEnd();) {
        const std::uint8_t byte = in.U8();
        field += byte;
        more = byte == 255;
    }
    return field;
}

void ExpandRow(RasterMethod method, ByteView data, Bytes& row)
{
    if (method != RasterMethod::DeltaRow && method != RasterMethod::ReplacementDelta)
        row.clear();
    ByteReader in(data);
    for (std::size_t at = 0; !in.AtEnd();) {
        if (method == RasterMethod::Unencoded) {
            Copy(in, in.Remaining(), row, 0);
            return;
        }
        const std::uint8_t control = in.U8();
        if (method == RasterMethod::RunLength) {
            at = Repeat(in, control + 1, row, at);
        } else if (method == RasterMethod::PackBits) {
            if (control != 128)
                at = control < 128 ? Copy(in, control + 1, row, at)
                                   : Repeat(in, 257 - control, row, at);
        } else if (method == RasterMethod::DeltaRow) {
            at += Extended(in, control & 31, 31);
            at = Copy(in, (control >> 5) + 1, row, at);
        } else if (control & 0x80) {
            at += Extended(in, control >> 5 & 3, 3);
            at = Repeat(in, Extended(in, control & 31, 31) + 2, row, at);
        } else {
            at += Extended(in, control >> 3 & 15, 15);
            at = Copy(in, Extended(in, control & 7, 7) + 1, row, at);
        }
    }
}

/// Each row has a method and a length of its own; two further methods repeat rows.
void ExpandAdaptive(ByteReader in, Bytes& row, const std::function<void()>& deliver)
{
    enum { EmptyRows = 4, DuplicateRows = 5 };
    while (!in.AtEnd()) {
        const std::uint8_t method = in.U8();
        std::size_t count = in.ReadBigEndian<std::uint16_t>();
        if (method < EmptyRows)
            ExpandRow(RasterMethod(method), in.Take(std::exchange(count, 1)), row);
        else if (method == EmptyRows)
            row.clear();
        else if (method != DuplicateRows)
            throw platform::FormatError("A block of raster rows is damaged.");
        while (count-- > 0)
            deliver();
    }
}

int ReadBlockWidth(ByteReader& in)
{
    const auto width = in.ReadBigEndian<std::uint32_t>();
    if (width == 0 || width > imaging::MaxRowWidth)
        throw platform::FormatError("A block of raster rows has an impossible width.");
    return static_cast<int>(width);
}

void ExpandUnencodedBlock(ByteReader in, Bytes& row, const std::function<void()>& deliver)
{
    for (const int size = (ReadBlockWidth(in) + 7) / 8; !in.AtEnd(); deliver()) {
        row.clear();
        Copy(in, size, row, 0);
    }
}

void ExpandFax(imaging::RowCoding coding, ByteReader in, Bytes& row,
               const std::function<void()>& deliver)
{
    const int width = ReadBlockWidth(in);
    const auto decoder = imaging::RowDecoder::Create({coding, width});
    for (decoder->Start(in.Rest()); !decoder->AtEnd(); deliver()) {
        const auto runs = decoder->NextRow();
        if (!runs)
            throw platform::FormatError("A block of fax-coded raster rows is damaged.");
        row.assign((width + 7) / 8, 0);
        for (std::size_t i = 0; i + 1 < runs->size(); i += 2) {
            for (int x = (*runs)[i]; x < (*runs)[i + 1]; ++x)
                row[x / 8] |= 0x80 >> x % 8;
        }
    }
}

} // namespace

void ExpandTransfer(RasterMethod method, ByteView data, Bytes& row,
                    const std::function<void()>& deliver)
{
    const ByteReader in(data);
    switch (method) {
    case RasterMethod::Unencoded:
    case RasterMethod::RunLength:
    case RasterMethod::PackBits:
    case RasterMethod::DeltaRow:
    case RasterMethod::ReplacementDelta: ExpandRow(method, data, row); return deliver();
    case RasterMethod::UnencodedBlock: return ExpandUnencodedBlock(in, row, deliver);
    case RasterMethod::Adaptive: return ExpandAdaptive(in, row, deliver);
    case RasterMethod::Group3: return ExpandFax(imaging::RowCoding::Group3, in, row, deliver);
    case RasterMethod::Group32D: return ExpandFax(imaging::RowCoding::Group32D, in, row, deliver);
    case RasterMethod::Group4: return ExpandFax(imaging::RowCoding::Group4, in, row, deliver);
    }
    throw platform::FormatError(
        fmt::format("Raster compression method {} is not known.", static_cast<int>(method)));
}

} // namespace plugins::hpgl
