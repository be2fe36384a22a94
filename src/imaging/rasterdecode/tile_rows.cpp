#include "imaging/rasterdecode/tile_rows.h"

namespace imaging {
namespace {

constexpr int RowsBetweenBookmarks = 64;
constexpr int TileMissingCode = 1;
constexpr int DecodeErrorCode = 1001;

const char* CodingName(RowCoding coding)
{
    switch (coding) {
    case RowCoding::Uncompressed: return "Uncompress";
    case RowCoding::PackBits: return "PackBits";
    default: return "Group3";
    }
}

} // namespace

TileRows::TileRows(TileGrid grid) : grid_(std::move(grid))
{
    for (int left = 0; left < grid_.width; left += grid_.format.width)
        decoders_.push_back(RowDecoder::Create(grid_.format));
}

Runs TileRows::Row(int y)
{
    if (y != nextRow_ || y % grid_.tileLength == 0)
        Seek(y);
    return DecodeNextRow();
}

std::size_t TileRows::TileIndex(int y, int column) const
{
    return std::size_t(y / grid_.tileLength) * decoders_.size() + std::size_t(column);
}

/// Goes on from the nearest place before `y` in its tiles: here, a bookmark or their top.
void TileRows::Seek(int y)
{
    const int top = y - y % grid_.tileLength;
    const int here = nextRow_ > top && nextRow_ <= y ? nextRow_ : top;
    auto mark = bookmarks_.upper_bound(y);
    if (mark != bookmarks_.begin() && (--mark)->first > here) {
        liveColumns_.clear();
        for (const auto& [column, bookmark] : mark->second) {
            decoders_[column]->Resume(grid_.tiles[TileIndex(y, column)].data, bookmark);
            liveColumns_.push_back(column);
        }
        nextRow_ = mark->first;
    } else if (here == top) {
        StartTiles(top);
    }
    while (nextRow_ < y && !liveColumns_.empty())
        DecodeNextRow();
    nextRow_ = y;
}

void TileRows::StartTiles(int top)
{
    liveColumns_.clear();
    nextRow_ = top;
    for (int column = 0; column < std::ssize(decoders_); ++column) {
        const std::size_t index = TileIndex(top, column);
        if (index >= grid_.tiles.size()) {
            if (!fault_)
                fault_ = {TileMissingCode, "Tile out of range."};
            return;
        }
        if (!grid_.tiles[index].absent) {
            decoders_[column]->Start(grid_.tiles[index].data);
            liveColumns_.push_back(column);
        }
    }
}

Runs TileRows::DecodeNextRow()
{
    const int y = nextRow_++;
    const int rowInTile = y % grid_.tileLength;
    if (rowInTile % RowsBetweenBookmarks == 0 && rowInTile != 0 && !liveColumns_.empty() &&
        !bookmarks_.contains(y)) {
        std::vector<ColumnMark>& marks = bookmarks_[y];
        for (const int column : liveColumns_)
            marks.push_back({column, decoders_[column]->Mark()});
    }

    row_.clear();
    std::size_t stillLive = 0;
    for (const int column : liveColumns_) {
        std::optional<Runs> runs = decoders_[column]->NextRow();
        if (!runs) {
            NoteDecodeFault(column);
            continue;
        }
        if (grid_.setBitsAreWhite) {
            InvertRuns(*runs, grid_.format.width, inverted_);
            runs = inverted_;
        }
        if (grid_.format.width == grid_.width)
            return *runs;
        Append(*runs, column);
        liveColumns_[stillLive++] = column;
    }
    liveColumns_.resize(stillLive);
    return row_;
}

/// Joins runs that meet at a tile's edge, and drops the padding beyond the raster.
void TileRows::Append(Runs runs, int column)
{
    const int left = column * grid_.format.width;
    for (std::size_t i = 0; i < runs.size() && left + runs[i] < grid_.width; i += 2) {
        if (!row_.empty() && row_.back() == left + runs[i])
            row_.pop_back();
        else
            row_.push_back(left + runs[i]);
        row_.push_back(std::min(left + runs[i + 1], grid_.width));
    }
}

void TileRows::NoteDecodeFault(int column)
{
    if (!fault_) {
        fault_ = {DecodeErrorCode, std::string("Error in ") + CodingName(grid_.format.coding) +
                                       (column == 0 ? " Decode\n" : " Decode2\n")};
    }
}

} // namespace imaging
