#include "graphics/drawing/blocks/block_picture.h"

#include "graphics/drawing/blocks/block_rows.h"
#include "platform/error.h"

#include <fmt/format.h>

namespace graphics {
namespace {

using platform::FormatError;

constexpr int WordPixels = 32;
constexpr int WordBytes = 4;

/// The visible part of a block as page pixels. Error diffusion and turned rows cannot be made a
/// band at a time, so the whole of it is drawn at once.
class BlockPicture final : public BandPicture {
public:
    explicit BlockPicture(const Rect& bounds)
        : bounds_(bounds),
          left_(bounds.left / WordPixels * WordPixels),
          rowBytes_(records::BitmapHead::RowBytesFor(bounds.right - left_)),
          bits_(static_cast<std::size_t>(rowBytes_) * bounds.Height(), 0xFF)
    {}

    /// The page column that is column 0 of the surface. It begins a word, as in a band.
    int Left() const { return left_; }

    Canvas Surface()
    {
        return Canvas(bits_.data(), rowBytes_, bounds_.right - left_, bounds_.Height(), bounds_.top)
            .Clipped({bounds_.left - left_, bounds_.top, bounds_.right - left_, bounds_.bottom});
    }

    Rect Bounds() const override { return bounds_; }

    void Draw(const Canvas& canvas) const override
    {
        const Rect area = bounds_.Intersected(canvas.Clip());
        if (area.Empty())
            return;
        const int first = area.left / 8;
        const int last = (area.right - 1) / 8;
        const auto beforeArea = static_cast<std::uint8_t>(0xFF00 >> (area.left % 8));
        const auto afterArea = static_cast<std::uint8_t>(0x7F >> ((area.right - 1) % 8));
        const int skipped = left_ / WordPixels * WordBytes;

        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint8_t* from = bits_.data() + std::ptrdiff_t{y - bounds_.top} * rowBytes_;
            std::uint8_t* to = canvas.Row(y);
            for (int i = first; i <= last; ++i)
                to[i] &=
                    from[i - skipped] | (i == first ? beforeArea : 0) | (i == last ? afterArea : 0);
        }
    }

private:
    Rect bounds_;
    int left_;
    int rowBytes_;
    std::vector<std::uint8_t> bits_;
};

void CheckHead(const imaging::RasterBlockHead& head)
{
    if (head.resolution <= 0)
        throw FormatError("it has no resolution");
    if (head.sourceWidth <= 0 || head.sourceWidth > imaging::MaxRowWidth ||
        head.sourceHeight <= 0 || head.targetWidth.value_or(1) <= 0 ||
        head.targetHeight.value_or(1) <= 0)
        throw FormatError("its size is impossible");
}

bool EndsInsideRecord(const imaging::RasterBlock& block, std::span<const std::uint8_t> stored)
{
    if (block.rows.empty())
        return stored.size() > imaging::RasterBlockHead::StoredSize;
    const auto last = block.rows.back().data;
    return last.data() + last.size() != stored.data() + stored.size();
}

class BlockPlacer {
public:
    std::unique_ptr<const BandPicture> operator()(std::span<const std::uint8_t> stored,
                                                  const VectorScene& scene)
    {
        try {
            return Place(stored, scene);
        } catch (const FormatError& failure) {
            throw FormatError(
                fmt::format("A raster block in {} is damaged: {}", scene.name, failure.what()));
        }
    }

private:
    std::unique_ptr<const BandPicture> Place(std::span<const std::uint8_t> stored,
                                             const VectorScene& scene)
    {
        const auto block = imaging::ReadRasterBlock(stored);
        if (!block)
            throw FormatError("its head is cut short");
        CheckHead(block->head);

        BlockFrame frame(block->head, scene.transform);
        const Rect bounds = frame.Bounds().Intersected(scene.clip);
        if (bounds.Empty())
            return nullptr;
        Charge(bounds, scene.clip);

        auto picture = std::make_unique<BlockPicture>(bounds);
        (frame.columns.vertical ? frame.rows : frame.columns).anchor -= picture->Left();
        const bool grey =
            !block->rows.empty() && block->rows.front().Coding() == imaging::RasterRowCoding::Grey;
        const Dither dither = scene.pens.DiffusesErrors() ? Dither::ErrorDiffusion : Dither::Screen;
        const int rows = grey ? DrawGreyRows(*block, frame, dither, picture->Surface())
                              : DrawBilevelRows(*block, frame, picture->Surface());
        if (rows < block->head.sourceHeight && EndsInsideRecord(*block, stored))
            throw FormatError("a row passes the end of its data");
        return picture;
    }

    /// A few bytes can ask for a picture as large as the page, again and again.
    void Charge(const Rect& bounds, const Rect& page)
    {
        constexpr std::int64_t MostPagesCovered = 16;
        constexpr std::int64_t PixelsAlwaysAllowed = std::int64_t{1} << 30;
        pixels_ += std::int64_t{bounds.Width()} * bounds.Height();
        if (pixels_ > PixelsAlwaysAllowed + MostPagesCovered * page.Width() * page.Height())
            throw FormatError("the blocks cover the page too many times");
    }

    std::int64_t pixels_ = 0;
};

} // namespace

RasterBlockPlacer MakeBlockPlacer()
{
    return BlockPlacer();
}

} // namespace graphics
