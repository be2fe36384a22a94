#include "graphics/output/forms/raster_file_writer.h"

#include "graphics/output/encode/band_encoder.h"
#include "platform/error.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace graphics {
namespace {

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

/// A CALS file has no tiles, whatever the choice of tiled TIFF says.
RasterFileSpec WithTilesOnlyInTiff(RasterFileSpec spec)
{
    spec.tiled = spec.tiled && spec.compression != Compression::Cals;
    return spec;
}

} // namespace

int RowsPerStrip(const RasterFileSpec& spec, std::size_t mostStripBytes)
{
    const std::size_t rowBytes = std::max<std::size_t>(PackedRowBytes(spec.width), 1);
    const auto rows = static_cast<int>(
        std::clamp<std::size_t>(mostStripBytes / rowBytes, 1, std::numeric_limits<int>::max()));
    return spec.tiled ? TileSide : rows;
}

RasterFileWriter::RasterFileWriter(Channel& channel, RasterFileSpec spec,
                                   std::size_t mostStripBytes)
    : spec_(WithTilesOnlyInTiff(std::move(spec))),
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

    const platform::Bytes header = Header(0);
    headerStart_ = out_.CanPatch() ? out_.Size() : 0;
    dataStart_ = headerStart_ + header.size();
    out_.Write(header);
    if (spec_.tiled) {
        imageWidth_ = spec_.imageWidth > 0 ? std::min(spec_.width, spec_.imageWidth) : spec_.width;
        tileRows_ = records::BandBitmap(TileSide, TileSide);
        tileData_.resize(TilesAcross());
        tileEncoders_.resize(TilesAcross());
        for (int column = 0; column < TilesAcross(); ++column)
            StartTile(column);
    } else {
        encoder_ = NewEncoder();
        stripStarts_.push_back(dataStart_);
    }
}

std::uint64_t RasterFileWriter::UncompressedTiffBytes() const
{
    const std::uint64_t down =
        std::max((std::uint64_t(spec_.length) + rowsPerStrip_ - 1) / std::uint64_t(rowsPerStrip_),
                 std::uint64_t{1});
    const std::uint64_t across = spec_.tiled ? (spec_.width + TileSide - 1) / TileSide : 1;
    const std::uint64_t strips = down * across;
    const std::uint64_t rows = spec_.tiled
                                   ? strips * PackedRowBytes(TileSide) * TileSide
                                   : PackedRowBytes(spec_.width) * std::uint64_t(spec_.length);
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
    if (spec_.tiled)
        WriteTiledRows(band);
    else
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

void RasterFileWriter::WriteTiledRows(const records::BitmapHead& band)
{
    const auto tileBytes = static_cast<int>(PackedRowBytes(TileSide));
    for (int y = 0; y < band.height;) {
        const int count = std::min(band.height - y, rowsPerStrip_ - rows_ % rowsPerStrip_);
        const records::BitmapHead tile = tileRows_.Head().Rows(0, count);
        for (int column = 0; column < TilesAcross(); ++column) {
            const int left = column * TileSide;
            const int inside = std::min(TileSide, imageWidth_ - left);
            const int wholeBytes = inside / 8;
            const int lastBits = inside % 8;
            for (int row = 0; row < count; ++row) {
                const std::uint8_t* from = band.Row(y + row) + left / 8;
                std::uint8_t* to = tile.Row(row);
                std::copy_n(from, wholeBytes, to);
                std::fill(to + wholeBytes, to + tileBytes, std::uint8_t{0xFF});
                if (lastBits > 0)
                    to[wholeBytes] = from[wholeBytes] | std::uint8_t(0xFF >> lastBits);
            }
            tileEncoders_[column]->Write(tile);
        }
        rows_ += count;
        y += count;
        if (rows_ % rowsPerStrip_ == 0)
            FinishTileRow();
    }
}

void RasterFileWriter::FinishTileRow()
{
    for (int column = 0; column < TilesAcross(); ++column) {
        tileEncoders_[column]->Finish();
        stripStarts_.push_back(out_.Size());
        out_.Write(tileData_[column]->View());
        StartTile(column);
    }
}

std::size_t RasterFileWriter::WrittenStrip(std::size_t listed) const
{
    if (!spec_.tiled)
        return listed;
    const auto columns = static_cast<std::size_t>(ListedColumns());
    return listed / columns * static_cast<std::size_t>(TilesAcross()) + listed % columns;
}

void RasterFileWriter::StartTile(int column)
{
    tileData_[column] = std::make_unique<MemoryChannel>();
    tileEncoders_[column] = MakeBandEncoder(
        spec_.compression, TileSide, *tileData_[column],
        spec_.layout == RasterLayout::Engine ? EndPadding::Short : EndPadding::Long);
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

void RasterFileWriter::PadLastTileRow()
{
    const records::BandBitmap white(spec_.width, rowsPerStrip_ - rows_ % rowsPerStrip_);
    WriteTiledRows(white.Head());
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
    int strips = std::max((spec_.length + rowsPerStrip_ - 1) / rowsPerStrip_, 1);
    if (spec_.tiled) {
        if (rows_ % rowsPerStrip_ != 0 || rows_ == 0)
            PadLastTileRow();
        // The width may have narrowed since the tiles were cut: only its columns are listed.
        spec_.imageWidth =
            spec_.imageWidth > 0 ? std::min(spec_.imageWidth, imageWidth_) : imageWidth_;
        strips *= ListedColumns();
    } else {
        encoder_->Finish();
    }
    stripStarts_.push_back(out_.Size());

    if (strips == 1) {
        const std::uint64_t dataBytes = stripStarts_[1] - stripStarts_[0];
        if (TiffBytes() > MostTiffBytes)
            TooLargeForTiff(spec_.compression);
        out_.Patch(headerStart_,
                   spec_.tiled
                       ? Header({.rowsPerStrip = rowsPerStrip_,
                                 .tileWidth = TileSide,
                                 .offsets = static_cast<std::uint32_t>(dataStart_ - headerStart_),
                                 .byteCounts = static_cast<std::uint32_t>(dataBytes)})
                       : Header(dataBytes));
    } else {
        if (TiffBytes() % TableAlignment != 0)
            out_.Write(platform::Bytes(TableAlignment - TiffBytes() % TableAlignment));
        std::vector<std::uint32_t> offsets, byteCounts;
        for (std::size_t listed = 0; listed < std::size_t(strips); ++listed) {
            const std::size_t strip = WrittenStrip(listed);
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
                           .tileWidth = TileSide,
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
