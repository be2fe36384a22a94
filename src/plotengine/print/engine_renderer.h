// Draws as the engine prints. It is the part of CPrinter that needs no output, and that a viewer
// uses for a true preview.
#pragma once

#include "graphics/drawing/preview.h"
#include "graphics/output/sheet.h"
#include "plotengine/print/pen_image.h"
#include "records/printing_set.h"

class QImage;
class QPainter;
class QRect;

namespace plotengine {

/// Whatever cannot be opened or drawn throws platform::Error.
class SHOPFLOOR_API EngineRenderer {
public:
    /// `settings` hold for all that is drawn outside a set.
    explicit EngineRenderer(records::PRINTING_SET settings);

    [[nodiscard]] CPenImage& PenImage() { return penImage_; }
    [[nodiscard]] const records::PRINTING_SET& Settings() const { return settings_; }
    [[nodiscard]] graphics::OpenOptions OpenOptions() const;

    /// Applies a drawing's plot-control file to it, and to the look of plain text until the next.
    [[nodiscard]] bool ParseJDXFile(records::Image& drawing);

    /// The view of a drawing without its members; valid until the next call.
    const records::BitmapHead& GenerateImage(records::Image& drawing, const graphics::View& view);
    /// The same in sixteen greys.
    const graphics::GreyRaster& GenerateGreyImage(records::Image& drawing,
                                                  const graphics::View& view);
    /// A member over its parent.
    [[nodiscard]] records::BandBitmap GenerateImageToScale(const records::Image& member,
                                                           graphics::Underlay underlay,
                                                           const graphics::View& view) const;
    /// Draws the rows from `firstRow` on over what the band holds, and blanks a white-out window.
    void RenderImage(const records::Image& drawing, const records::BitmapHead& band, int firstRow,
                     int fullHeight) const;
    /// Draws vector code in its colours, and anything else in ink.
    void StartJUVking(QImage& picture, const records::Image& drawing,
                      const graphics::View& view) const;
    /// Draws the view over what `bitmap` holds.
    void StartJUVBitmap(const records::BitmapHead& bitmap, const records::Image& drawing,
                        const graphics::View& view) const;
    /// Draws a label as `band` places it, or without a band only measures it. Gives the bounds of
    /// its ink in its own dots, and nothing for a blank one.
    std::optional<graphics::Rect> LabelDecode(const records::Group4Runs* band,
                                              const records::LABEL_INFO& label,
                                              records::Image& drawing) const;
    /// A whole sheet on a page of `format`: fitted to it, or with `FullScale` in its own size.
    void RasterizeOneImage(QPainter& painter, const records::Image& drawing,
                           const graphics::SheetFormat& format) const;
    static void BitBlt16(QPainter& painter, const QRect& target, const records::BitmapHead& bitmap,
                         graphics::Point source, bool inkOnly);
    static void BitBlt16(QPainter& painter, const QRect& target, const graphics::GreyRaster& greys,
                         graphics::Point source, bool negative);

    /// The transform of a drawing that `band` places.
    [[nodiscard]] static graphics::Transform SetJUVDefaults(const records::Group4Runs& band,
                                                            const records::Image& drawing);
    /// From the drawing's dots to the view's pixels, and back.
    [[nodiscard]] static graphics::Point
    ConvertCoords(graphics::Point dot, const records::Image& drawing, const graphics::View& view);
    [[nodiscard]] static graphics::Point UnconvertCoords(graphics::Point pixel,
                                                         const records::Image& drawing,
                                                         const graphics::View& view);

protected:
    [[nodiscard]] graphics::PageOptions PageOptionsFor(const records::Image& drawing,
                                                       const records::PRINTING_SET& set) const;

private:
    records::PRINTING_SET settings_;
    CPenImage penImage_;
    records::LABEL_INFO textSheet_ = records::DefaultTextSheet();
    graphics::RenderCache cache_;
};

} // namespace plotengine
