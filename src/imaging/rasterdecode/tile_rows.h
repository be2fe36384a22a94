// Puts whole rows of a raster together from its strips or tiles, in any order.
#pragma once

#include "imaging/rasterdecode/raster_reader.h"

#include <map>

namespace imaging {

/// A raster as a grid of separately coded tiles; a strip is a tile as wide as the raster.
struct TileGrid {
    struct Tile {
        ByteView data;
        /// The file leaves the tile out on purpose; it is white.
        bool absent = false;
    };

    int width = 0;
    int height = 0;
    int tileLength = 0;
    /// Its width is that of a tile.
    RowFormat format;
    bool setBitsAreWhite = false;
    /// Row by row, left to right. A damaged file has too few.
    std::vector<Tile> tiles;
};

class TileRows {
public:
    explicit TileRows(TileGrid grid);

    const TileGrid& Grid() const { return grid_; }
    const std::optional<RasterFault>& Fault() const { return fault_; }
    /// `y` lies within the raster. The runs are valid until the next call.
    Runs Row(int y);

private:
    struct ColumnMark {
        int column;
        RowDecoder::Bookmark bookmark;
    };

    void Seek(int y);
    void StartTiles(int top);
    std::size_t TileIndex(int y, int column) const;
    Runs DecodeNextRow();
    void Append(Runs runs, int column);
    void NoteDecodeFault(int column);

    TileGrid grid_;
    /// One for each column of tiles.
    std::vector<std::unique_ptr<RowDecoder>> decoders_;
    /// The columns whose current tile still gives rows.
    std::vector<int> liveColumns_;
    /// The row that the decoders stand before.
    int nextRow_ = -1;
    std::map<int, std::vector<ColumnMark>> bookmarks_;
    std::vector<std::int32_t> row_;
    std::vector<std::int32_t> inverted_;
    std::optional<RasterFault> fault_;
};

} // namespace imaging
