// Opens any bytes as a drawing and fits it to a small page: labels, rasters, and vector code with
// its raster blocks.
#include "graphics/drawing/page.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    records::Image drawing;
    drawing.SetBuffer({data, data + size});
    drawing.PaperWidth = 320;
    drawing.PaperHeight = 240;
    drawing.Alignment = records::Alignment::Centre;
    drawing.SetRotation(static_cast<int>(size % 4) * 90);

    try {
        graphics::DetectImageFile(drawing);
        graphics::Page page(graphics::PaperView(drawing));
        page.Add(drawing);
        page.Draw(records::BandBitmap(page.Width(), page.Height()).Head(), 0);
    } catch (const platform::Error&) {
    }
    return 0;
}
