// The picture class of layered documents: one 4- or 8-bit bitmap, made from rendered rasters,
// scaled down to thumbnail size, marked where it was clipped, recoloured for stamps and saved as
// PNG.
#pragma once

#include "platform/export.h"
#include "records/group4_runs.h"
#include "rzm/pictures/dib.h"

#include <array>
#include <string>

namespace rzm {

/// A raster of one byte a pixel whose low four bits are its grey level, as the renderer's grey
/// pictures are: 0 is full ink, 15 paper.
struct GreyRows {
    std::span<const std::uint8_t> bytes;
    int width = 0;
    int height = 0;
    std::size_t rowPitch = 0;
};

class SHOPFLOOR_API CThumbnail {
public:
    /// The palette index drawn along a torn edge, and the index beside it.
    static constexpr int TearIndex = 12;
    static constexpr int TearEdgeIndex = 1;

    /// The output is `outputHeight` high and as wide as the source's proportions give, but no
    /// wider than `largestWidth`. 4 or 8 bits per pixel, with a grey palette.
    CThumbnail(int sourceWidth, int sourceHeight, int outputHeight, int largestWidth,
               int bitsPerPixel);
    CThumbnail(const CThumbnail&) = default;
    CThumbnail& operator=(const CThumbnail&) = default;
    virtual ~CThumbnail() = default;

    [[nodiscard]] bool HasBitmap() const { return !bitmap_.IsEmpty(); }
    [[nodiscard]] const Dib& Bitmap() const { return bitmap_; }
    [[nodiscard]] int Width() const { return bitmap_.width; }
    [[nodiscard]] int Height() const { return bitmap_.height; }

    /// Fills the picture from an already reduced grey raster, from the top down.
    void Copy8BitBitmap(const GreyRows& raster);
    /// Fills the picture from rows of two 4-bit levels a byte, the left one high.
    void Copy4BitBitmap(std::span<const std::uint8_t> rows, std::size_t rowPitch);

    /// Reduces one band of a 1-bit source (set bits are paper) into grey levels. Bands come from
    /// the top down; a block of output that continues into the next band is completed by it.
    void AddToThumbnail(const records::BitmapHead& band);
    /// Writes the output row that the last band left unfinished.
    void FinishThumbnail();

    /// Scales the picture to `width` by `height`, each output pixel the average of its block.
    /// Wider than `largestWidth`, it keeps its right part and gets a torn left edge. False, and
    /// the picture unchanged, when there is none.
    [[nodiscard]] bool ScaleThumbnail(int width, int height, int largestWidth);
    /// The same, as wide as the module's largest thumbnail width allows.
    [[nodiscard]] bool ScaleThumbnail(int width, int height);
    /// Marks the left edge as torn, in a zig-zag of eight rows.
    void AddClipTear();
    /// Makes the dark levels red, for stamps.
    void SetRedPalette();

    /// The picture as PNG in a file. The bytes written, 0 on failure.
    [[nodiscard]] std::size_t SaveThumbnailToFile(const std::string& path) const;

private:
    void WriteOutputRow();

    Dib bitmap_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    /// Source pixels to an output pixel, in each direction.
    double ratio_ = 1;
    std::array<std::uint8_t, 256> gamma_{};

    // Reducing bands.
    std::vector<std::uint32_t> paperCounts_; ///< One a column of the output row being made.
    int rowsInBlock_ = 0;
    int outputRowsDone_ = 0;
    int sourceRowsDone_ = 0;
};

} // namespace rzm
