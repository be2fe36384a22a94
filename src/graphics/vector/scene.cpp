#include "graphics/vector/scene.h"

#include "records/image.h"

namespace graphics {

VectorScene VectorScene::Of(const records::Image& drawing, const records::BandPlacement& placement,
                            double drawingScale, const PenTable& pens)
{
    const Transform transform(placement, drawing, drawingScale);
    return {.code = drawing.Data,
            .name = drawing.FileName,
            .transform = transform,
            .clip = AdjustClipping(transform, drawing),
            .extents = transform.ConvertRect(
                {drawing.ExtentLeft, drawing.ExtentTop, drawing.ExtentRight, drawing.ExtentBottom}),
            .pens = pens,
            .negative = drawing.Negative,
            .screenedLines = drawing.ScreenedLines};
}

} // namespace graphics
