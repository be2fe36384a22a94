// Writes a 1-bit image band by band as a CALS or TIFF file.
#pragma once

#include "graphics/output/channel/channel.h"
#include "graphics/output/encode/band_sink.h"
#include "graphics/output/forms/raster_headers.h"

#include <memory>
#include <vector>

namespace graphics {

/// Readers of TIFF take a strip or tile of less than 2 GiB, and the libtiff tools hold no more than
/// 256 MiB at once, so a TIFF image is cut into strips (or tiles) of at most this many bytes of
/// rows before coding. A strip then stays below 256 MiB unless it codes at more than five bits a
/// pixel, and far below 2 GiB even at the worst, of less than a byte a pixel. Every standard sheet
/// at 400 dpi is still one strip.
constexpr std::size_t MostStripBytes = std::size_t{48} << 20;

/// The sides of the tiles of a tiled TIFF image. TIFF asks for a multiple of 16; the last column
/// and row of tiles are filled up with white.
constexpr int TileSide = 256;

/// The rows in each strip of a TIFF image of `spec`, for `mostStripBytes` of rows at most; an image
/// of no more rows is one strip. Of a tiled image, the tiles' length.
[[nodiscard]] int RowsPerStrip(const RasterFileSpec& spec,
                               std::size_t mostStripBytes = MostStripBytes);

/// The image begins where the channel stands, and a TIFF's offsets count from there, so several
/// images can follow each other in one job. `Finish` leaves the channel open.
///
/// Throws platform::Error, before it writes anything, for a CALS image larger than its header can
/// state or an uncompressed TIFF larger than a TIFF file can hold, and as soon as any other TIFF
/// image grows beyond that.
class RasterFileWriter final : public BandSink {
public:
    RasterFileWriter(Channel& channel, RasterFileSpec spec,
                     std::size_t mostStripBytes = MostStripBytes);

    void Write(const records::BitmapHead& band) override;
    /// The length that the header is to give in the end. Rows beyond it stay in the data.
    void SetLength(int length) { spec_.length = length; }
    /// For a tiled image: the pixels of each row that the header is to give in the end.
    void SetImageWidth(int width) { spec_.imageWidth = width; }
    void Finish() override;

private:
    [[nodiscard]] bool IsTiff() const { return spec_.compression != Compression::Cals; }
    [[nodiscard]] std::uint64_t TiffBytes() const { return out_.Size() - headerStart_; }
    /// The whole file of an uncompressed image, with the tables of its strips.
    [[nodiscard]] std::uint64_t UncompressedTiffBytes() const;
    void WriteRows(const records::BitmapHead& band);
    /// Cuts the rows into the row of tiles that is being coded.
    void WriteTiledRows(const records::BitmapHead& band);
    /// Puts out the row of tiles, column by column.
    void FinishTileRow();
    void StartTile(int column);
    [[nodiscard]] int TilesAcross() const { return (imageWidth_ + TileSide - 1) / TileSide; }
    /// The columns of tiles that the header's width covers, which may be fewer than were cut.
    [[nodiscard]] int ListedColumns() const { return (spec_.imageWidth + TileSide - 1) / TileSide; }
    /// Of the strips (or tiles, row by row) that the header lists, the one written as `listed`.
    [[nodiscard]] std::size_t WrittenStrip(std::size_t listed) const;
    /// Each strip is coded on its own.
    [[nodiscard]] std::unique_ptr<BandSink> NewEncoder();
    void StartStrip();
    /// Fills the last row of tiles up with white rows: every tile has the same length.
    void PadLastTileRow();
    [[nodiscard]] platform::Bytes Header(std::uint64_t dataBytes) const;
    [[nodiscard]] platform::Bytes Header(const TiffStrips& strips) const;

    RasterFileSpec spec_;
    Channel& channel_;
    /// A TIFF's header holds the size of its data, so for a stream the file is held back here.
    MemoryChannel heldBack_;
    Channel& out_;
    std::uint64_t headerStart_ = 0;
    std::uint64_t dataStart_ = 0;
    int rowsPerStrip_ = 0;
    int rows_ = 0;
    /// Where each strip begins, and where the last one ended.
    std::vector<std::uint64_t> stripStarts_;
    std::unique_ptr<BandSink> encoder_;
    /// Of a tiled image: the pixels across that are tiled, and for each column of tiles its coder,
    /// the coded rows of its tile, and the one tile's rows that are handed to the coder.
    int imageWidth_ = 0;
    std::vector<std::unique_ptr<BandSink>> tileEncoders_;
    std::vector<std::unique_ptr<MemoryChannel>> tileData_;
    records::BandBitmap tileRows_;
};

} // namespace graphics
