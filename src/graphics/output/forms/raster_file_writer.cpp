#include "graphics/output/forms/raster_file_writer.h"

#include "graphics/output/encode/band_encoder.h"
#include "platform/error.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace graphics {
namespace {

/// TIFF asks for tiles a whole number of 16 rows long.
constexpr int TileRowStep = 16;
/// A table of `TiffStrips` begins on an even offset.
constexpr std::uint64_t TableAlignment = 2;
/// Each strip has an entry of four bytes in each of the two tables.
constexpr std::uint64_t TableBytesPerStrip = 8;

[[noreturn]] void TooLargeForTiff(Compression compression)
{
    throw platform::Error(fmt::format("The image is too large for a TIFF file, which holds at most "
                                      "4 GiB. Choose {}.",
                                      compression == Compression::Group4
                                          ? "a lower resolution"
                                          : "Group 4 compression, or a lower resolution"));
}

} // namespace

int PrintedRasterWidth(Compression compression, int width, int bytesPerRow)
{
    return IsGroup4(compression) ? std::min(width, bytesPerRow * 8) : bytesPerRow * 8;
}

int RowsPerStrip(const RasterFileSpec& spec, std::size_t mostStripBytes)
{
    const std::size_t rowBytes = std::max<std::size_t>(PackedRowBytes(spec.width), 1);
    const auto rows = static_cast<int>(
        std::clamp<std::size_t>(mostStripBytes / rowBytes, 1, std::numeric_limits<int>::max()));
    return spec.tiled ? std::max(rows / TileRowStep * TileRowStep, TileRowStep) : rows;
}

RasterFileWriter::RasterFileWriter(Channel& channel, RasterFileSpec spec,
                                   std::size_t mostStripBytes)
    : spec_(std::move(spec)),
      channel_(channel),
      out_(channel.CanPatch() || spec_.compression == Compression::Cals ? channel : heldBack_),
      rowsPerStrip_(RowsPerStrip(spec_, mostStripBytes))
{
    if (!IsTiff() && std::max(spec_.width, spec_.length) > MostCalsPels)
        throw platform::Error(fmt::format(
            "The image of {} by {} pixels is too large for a CALS file, which holds at most {} "
            "pixels either way. Choose TIFF.",
            spec_.width, spec_.length, MostCalsPels));
    if (spec_.compression == Compression::None && UncompressedTiffBytes() > MostTiffBytes)
        TooLargeForTiff(spec_.compression);

    encoder_ = NewEncoder();
    const platform::Bytes header = Header(0);
    headerStart_ = out_.CanPatch() ? out_.Size() : 0;
    dataStart_ = headerStart_ + header.size();
    out_.Write(header);
    stripStarts_.push_back(dataStart_);
}

std::uint64_t RasterFileWriter::UncompressedTiffBytes() const
{
    const std::uint64_t rows = PackedRowBytes(spec_.width) * std::uint64_t(spec_.length);
    const std::uint64_t strips =
        std::max((std::uint64_t(spec_.length) + rowsPerStrip_ - 1) / std::uint64_t(rowsPerStrip_),
                 std::uint64_t{1});
    const std::uint64_t tables = strips > 1 ? TableAlignment + TableBytesPerStrip * strips : 0;
    return TiffHeaderSize(spec_.layout) + rows + tables;
}

void RasterFileWriter::Write(const records::BitmapHead& band)
{
    if (!IsTiff()) {
        encoder_->Write(band);
        rows_ += band.height;
        return;
    }
    WriteRows(band);
    if (TiffBytes() + TableBytesPerStrip * stripStarts_.size() > MostTiffBytes)
        TooLargeForTiff(spec_.compression);
}

void RasterFileWriter::WriteRows(const records::BitmapHead& band)
{
    for (int y = 0; y < band.height;) {
        const int inStrip = rows_ % rowsPerStrip_;
        if (inStrip == 0 && rows_ > 0)
            StartStrip();
        const int count = std::min(band.height - y, rowsPerStrip_ - inStrip);
        encoder_->Write(band.Rows(y, count));
        rows_ += count;
        y += count;
    }
}

void RasterFileWriter::StartStrip()
{
    encoder_->Finish();
    stripStarts_.push_back(out_.Size());
    encoder_ = NewEncoder();
}

std::unique_ptr<BandSink> RasterFileWriter::NewEncoder()
{
    const bool engine = spec_.layout == RasterLayout::Engine;
    return MakeBandEncoder(spec_.compression, spec_.width, out_,
                           engine ? EndPadding::Short : EndPadding::Long);
}

void RasterFileWriter::PadLastTile(int strips)
{
    const records::BandBitmap white(spec_.width, 1);
    while (rows_ < strips * rowsPerStrip_)
        WriteRows(white.Head());
}

void RasterFileWriter::Finish()
{
    if (!IsTiff()) {
        encoder_->Finish();
        // A header that promises more rows than there are makes the file unreadable.
        spec_.length = std::min(spec_.length, rows_);
        if (out_.CanPatch())
            out_.Patch(headerStart_, Header(0));
        return;
    }

    spec_.length = std::min(spec_.length, rows_);
    const int strips = std::max((spec_.length + rowsPerStrip_ - 1) / rowsPerStrip_, 1);
    if (spec_.tiled && strips > 1)
        PadLastTile(strips);
    encoder_->Finish();
    stripStarts_.push_back(out_.Size());

    if (strips == 1) {
        const std::uint64_t dataBytes = stripStarts_[1] - stripStarts_[0];
        if (TiffBytes() > MostTiffBytes)
            TooLargeForTiff(spec_.compression);
        out_.Patch(headerStart_, Header(dataBytes));
    } else {
        if (TiffBytes() % TableAlignment != 0)
            out_.Write(platform::Bytes(TableAlignment - TiffBytes() % TableAlignment));
        std::vector<std::uint32_t> offsets, byteCounts;
        for (std::size_t strip = 0; strip < std::size_t(strips); ++strip) {
            offsets.push_back(static_cast<std::uint32_t>(stripStarts_[strip] - headerStart_));
            byteCounts.push_back(
                static_cast<std::uint32_t>(stripStarts_[strip + 1] - stripStarts_[strip]));
        }
        const auto tables = static_cast<std::uint32_t>(TiffBytes());
        out_.Write(EncodeStripTables(offsets, byteCounts));
        if (TiffBytes() > MostTiffBytes)
            TooLargeForTiff(spec_.compression);
        out_.Patch(headerStart_,
                   Header({.rowsPerStrip = rowsPerStrip_,
                           .count = static_cast<std::uint32_t>(strips),
                           .offsets = tables,
                           .byteCounts = tables + static_cast<std::uint32_t>(4 * offsets.size())}));
    }
    if (&out_ == &heldBack_)
        channel_.Write(heldBack_.View());
}

platform::Bytes RasterFileWriter::Header(std::uint64_t dataBytes) const
{
    if (!IsTiff())
        return EncodeCalsHeader(spec_);
    return EncodeTiffHeader(spec_, static_cast<std::uint32_t>(dataBytes));
}

platform::Bytes RasterFileWriter::Header(const TiffStrips& strips) const
{
    return EncodeTiffHeader(spec_, strips);
}

} // namespace graphics
