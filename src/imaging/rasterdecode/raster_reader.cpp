#include "imaging/rasterdecode/raster_reader.h"

#include "imaging/rasterdecode/row_painter.h"
#include "imaging/rasterdecode/tile_rows.h"

namespace imaging {
namespace {

constexpr std::uint32_t MaxRowCount = 1 << 24;
constexpr std::uint64_t TiffHeaderSize = 8;
constexpr std::uint16_t WhiteIsZero = 0;
constexpr std::uint16_t BlackIsZero = 1;

bool PlausibleSize(std::uint32_t width, std::uint32_t height)
{
    return width >= 1 && width <= MaxRowWidth && height >= 1 && height <= MaxRowCount;
}

std::optional<RowCoding> CodingOf(const TiffInfo& info)
{
    switch (info.compression) {
    case TiffCompression::None: return RowCoding::Uncompressed;
    case TiffCompression::PackBits: return RowCoding::PackBits;
    case TiffCompression::ModifiedHuffman: return RowCoding::ModifiedHuffman;
    case TiffCompression::Group4: return RowCoding::Group4;
    case TiffCompression::Group3:
        if (info.group3Options == TiffInfo::ModifiedHuffmanRows)
            return RowCoding::ModifiedHuffman;
        return (info.group3Options & TiffInfo::TwoDimensional) != 0 ? RowCoding::Group32D
                                                                    : RowCoding::Group3;
    default: return std::nullopt;
    }
}

/// A tile that lies beyond the file gets no data, and so fails when it is decoded.
TileGrid::Tile LocateTile(const TiffInfo& info, std::size_t index)
{
    const std::uint64_t offset = info.offsets[index];
    if (offset < TiffHeaderSize)
        return {{}, true};
    const ByteView rest = info.data.subspan(std::min<std::uint64_t>(offset, info.data.size()));
    const std::uint64_t count = index < info.byteCounts.size() ? info.byteCounts[index] : 0;
    return {count != 0 && count < rest.size() ? rest.first(count) : rest};
}

/// Keeps the runs of successive rows, as far as a fixed amount of memory goes. Every band of a
/// turned page needs a piece of every row.
class RowCache {
public:
    /// May leave out the runs that end before `firstPixel`.
    Runs Row(int y, int firstPixel, TileRows& source)
    {
        if (rows_.empty() || y < firstRow_) {
            firstRow_ = y;
            rows_.clear();
            runs_.clear();
        }
        const auto index = std::size_t(y - firstRow_);
        if (index < rows_.size())
            return RunsFrom(rows_[index], firstPixel);
        const Runs runs = source.Row(y);
        if (index == rows_.size() && runs_.size() + runs.size() <= MostPositions) {
            const auto begin = std::uint32_t(runs_.size());
            runs_.insert(runs_.end(), runs.begin(), runs.end());
            rows_.push_back({begin, begin, std::uint32_t(runs_.size())});
        }
        return runs;
    }

private:
    static constexpr std::size_t MostPositions = 32 << 20;

    /// Indices into `runs_`. The next band wants the runs near those that the last one took.
    struct CachedRow {
        std::uint32_t begin;
        std::uint32_t cursor;
        std::uint32_t end;
    };

    Runs RunsFrom(CachedRow& row, int firstPixel) const
    {
        while (row.cursor > row.begin && runs_[row.cursor - 1] > firstPixel)
            row.cursor -= 2;
        while (row.cursor < row.end && runs_[row.cursor + 1] <= firstPixel)
            row.cursor += 2;
        return Runs(runs_).subspan(row.cursor, row.end - row.cursor);
    }

    int firstRow_ = 0;
    std::vector<CachedRow> rows_;
    std::vector<std::int32_t> runs_;
};

} // namespace

struct RasterReader::State {
    explicit State(TileGrid grid) : rows(std::move(grid)) {}

    TileRows rows;
    RowCache turnedRows;
};

std::optional<RasterReader> RasterReader::Open(const CalsInfo& info)
{
    if (!PlausibleSize(info.width, info.height))
        return std::nullopt;
    return RasterReader(std::make_unique<State>(TileGrid{
        .width = int(info.width),
        .height = int(info.height),
        .tileLength = int(info.height),
        .format = {RowCoding::Group4, int(info.width)},
        .tiles = {{info.data}},
    }));
}

std::optional<RasterReader> RasterReader::Open(const TiffInfo& info)
{
    const std::optional<RowCoding> coding = CodingOf(info);
    const std::uint32_t tileLength = std::min(info.tileLength, info.imageLength);
    if (!coding || info.bitsPerSample != 1 || info.samplesPerPixel != 1 ||
        !PlausibleSize(info.imageWidth, info.imageLength) ||
        !PlausibleSize(info.tileWidth, tileLength))
        return std::nullopt;

    const bool storedAsBits = coding == RowCoding::Uncompressed || coding == RowCoding::PackBits;
    TileGrid grid{
        .width = int(info.imageWidth),
        .height = int(info.imageLength),
        .tileLength = int(tileLength),
        .format = {*coding, int(info.tileWidth), info.fillOrder},
        .setBitsAreWhite =
            storedAsBits ? info.photometric != WhiteIsZero : info.photometric == BlackIsZero,
        .tiles = {},
    };
    for (std::size_t i = 0; i < info.offsets.size(); ++i)
        grid.tiles.push_back(LocateTile(info, i));
    return RasterReader(std::make_unique<State>(std::move(grid)));
}

RasterReader::RasterReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
RasterReader::RasterReader(RasterReader&&) noexcept = default;
RasterReader& RasterReader::operator=(RasterReader&&) noexcept = default;
RasterReader::~RasterReader() = default;

int RasterReader::Width() const
{
    return state_->rows.Grid().width;
}

int RasterReader::Height() const
{
    return state_->rows.Grid().height;
}

Runs RasterReader::Row(int y)
{
    return y >= 0 && y < Height() ? state_->rows.Row(y) : Runs();
}

bool RasterReader::Paint(const records::Group4Runs& band)
{
    const RowPainter painter(band);
    const bool turned = band.Has(records::BandFlag::Rotate);
    const Interval visible = painter.VisibleRows(Height());
    const int firstPixel = painter.VisiblePixels(Width()).first;
    TileRows& rows = state_->rows;
    for (int y = visible.first; y < visible.end; ++y)
        painter.Paint(y, turned ? state_->turnedRows.Row(y, firstPixel, rows) : rows.Row(y));
    return !Fault();
}

const std::optional<RasterFault>& RasterReader::Fault() const
{
    return state_->rows.Fault();
}

} // namespace imaging
