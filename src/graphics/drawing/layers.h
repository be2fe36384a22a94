// What a page is made of: each kind of content, placed, with a way to draw any band of it.
#pragma once

#include "graphics/text/label_painter.h"
#include "graphics/vector/display_list.h"
#include "records/image.h"

namespace graphics {

class Layer {
public:
    virtual ~Layer() = default;

    /// May be called from several threads at once.
    virtual void Draw(const records::BitmapHead& band, int firstRow) const = 0;
};

/// For an open CALS or TIFF drawing. `placed` has the placement and the fill, but no bitmap.
std::unique_ptr<const Layer> MakeRasterLayer(const records::Image& drawing,
                                             const records::Group4Runs& placed);
std::unique_ptr<const Layer> MakeLabelLayer(std::unique_ptr<const LabelPainter> label,
                                            const records::Group4Runs& placed);
std::unique_ptr<const Layer> MakeVectorLayer(DisplayList shapes);
std::unique_ptr<const Layer> MakePictureLayer(std::unique_ptr<const BandPicture> picture);
/// Whitens `area`.
std::unique_ptr<const Layer> MakeBlankLayer(const Rect& area);

} // namespace graphics
