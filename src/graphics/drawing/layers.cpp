#include "graphics/drawing/layers.h"

#include "imaging/rasterdecode/raster_reader.h"
#include "platform/error.h"
#include "uistrings/drawing.h"

#include <mutex>

namespace graphics {
namespace {

using records::BitmapHead;
using records::Group4Runs;

Group4Runs InBand(Group4Runs placed, const BitmapHead& band, int firstRow)
{
    placed.bitmap = band;
    placed.firstRow = firstRow;
    return placed;
}

class RasterLayer final : public Layer {
public:
    RasterLayer(const records::Image& drawing, const Group4Runs& placed)
        : drawing_(drawing.CopyAlone()), placed_(placed)
    {
        if (const auto* tiff = drawing_.DecoderState.Get<imaging::TiffInfo>())
            reader_ = imaging::RasterReader::Open(*tiff);
        else if (const auto* cals = drawing_.DecoderState.Get<imaging::CalsInfo>())
            reader_ = imaging::RasterReader::Open(*cals);
        if (!reader_)
            throw platform::FormatError(Damaged("its header is unusable"));
    }

    void Draw(const BitmapHead& band, int firstRow) const override
    {
        const std::scoped_lock lock(mutex_);
        if (!reader_->Paint(InBand(placed_, band, firstRow)))
            throw platform::FormatError(Damaged(reader_->Fault()->text), reader_->Fault()->code);
    }

private:
    platform::Message Damaged(const std::string& detail) const
    {
        using enum imaging::TiffCompression;
        const std::string& name = drawing_.FileName;
        const auto* tiff = drawing_.DecoderState.Get<imaging::TiffInfo>();
        if (!tiff)
            return msg::CalsDamaged(name, detail);
        switch (tiff->compression) {
        case None: return msg::TiffUncompressedDamaged(name, detail);
        case PackBits: return msg::TiffPackBitsDamaged(name, detail);
        case Group4: return msg::TiffGroup4Damaged(name, detail);
        default: return msg::TiffGroup3Damaged(name, detail);
        }
    }

    records::Image drawing_; ///< keeps the file mapped for the reader
    Group4Runs placed_;
    mutable std::mutex mutex_;
    mutable std::optional<imaging::RasterReader> reader_;
};

/// A layer that owns what it draws from, and never changes it.
template <class Body>
class FixedLayer final : public Layer {
public:
    explicit FixedLayer(Body body) : body_(std::move(body)) {}

    void Draw(const BitmapHead& band, int firstRow) const override { body_(band, firstRow); }

private:
    Body body_;
};

template <class Body>
std::unique_ptr<const Layer> LayerOf(Body body)
{
    return std::make_unique<FixedLayer<Body>>(std::move(body));
}

} // namespace

std::unique_ptr<const Layer> MakeRasterLayer(const records::Image& drawing,
                                             const Group4Runs& placed)
{
    return std::make_unique<RasterLayer>(drawing, placed);
}

std::unique_ptr<const Layer> MakeLabelLayer(std::unique_ptr<const LabelPainter> label,
                                            const Group4Runs& placed)
{
    return LayerOf([label = std::move(label), placed](const BitmapHead& band, int firstRow) {
        label->Draw(InBand(placed, band, firstRow));
    });
}

std::unique_ptr<const Layer> MakeVectorLayer(DisplayList shapes)
{
    return LayerOf([shapes = std::move(shapes)](const BitmapHead& band, int firstRow) {
        shapes.Render(Canvas(band, firstRow));
    });
}

std::unique_ptr<const Layer> MakePictureLayer(std::unique_ptr<const BandPicture> picture)
{
    return LayerOf([picture = std::move(picture)](const BitmapHead& band, int firstRow) {
        picture->Draw(Canvas(band, firstRow));
    });
}

std::unique_ptr<const Layer> MakeBlankLayer(const Rect& area)
{
    return LayerOf([area, white = Mask().Inverted()](const BitmapHead& band, int firstRow) {
        Canvas(band, firstRow).FillRect(area, {.mask = &white, .opaque = true});
    });
}

} // namespace graphics
