#include "plotengine/print/engine_renderer.h"

#include "graphics/drawing/painter/picture.h"
#include "graphics/output/painter/print_sheet.h"
#include "graphics/text/label_painter.h"
#include "plotengine/jdx/jdx_interpreter.h"

namespace plotengine {

using graphics::Point;
using graphics::View;
using records::Image;

EngineRenderer::EngineRenderer(records::PRINTING_SET settings) : settings_(std::move(settings)) {}

graphics::OpenOptions EngineRenderer::OpenOptions() const
{
    graphics::OpenOptions options;
    options.formats = graphics::FormatSupport::Rendered;
    options.textSheet = textSheet_;
    return options;
}

graphics::PageOptions EngineRenderer::PageOptionsFor(const Image& drawing,
                                                     const records::PRINTING_SET& set) const
{
    graphics::PageOptions page;
    page.render.patterns = penImage_.Patterns();
    page.render.oldDither = set.DitherMode;
    page.render.minimumWidth = drawing.MinPenWidth;
    page.render.enginePens = true;
    page.render.outlinePolygons = set.FirstFillSwitch;
    page.open = OpenOptions();
    page.open.labels.job = std::make_shared<records::JobHeader>(set.JobInfo);
    page.open.labels.jobName = set.JobPath;
    page.drawContents = set.DrawContents;
    page.adjustPens = ApplyJdxPens;
    return page;
}

bool EngineRenderer::ParseJDXFile(Image& drawing)
{
    textSheet_ = records::DefaultTextSheet();
    return JdxInterpreter(drawing, textSheet_).ParseJDXFile(drawing.PlotControlFileName);
}

const records::BitmapHead& EngineRenderer::GenerateImage(Image& drawing, const View& view)
{
    return cache_.Bitmap(drawing, view, PageOptionsFor(drawing, settings_));
}

const graphics::GreyRaster& EngineRenderer::GenerateGreyImage(Image& drawing, const View& view)
{
    return cache_.Grey(drawing, view, PageOptionsFor(drawing, settings_));
}

records::BandBitmap EngineRenderer::GenerateImageToScale(const Image& member,
                                                         graphics::Underlay underlay,
                                                         const View& view) const
{
    return graphics::RenderOverlayImage(member, underlay, view, PageOptionsFor(member, settings_));
}

void EngineRenderer::RenderImage(const Image& drawing, const records::BitmapHead& band,
                                 int firstRow, int fullHeight) const
{
    graphics::Page page({band.width, fullHeight, {}}, PageOptionsFor(drawing, settings_));
    page.Add(drawing);
    page.Draw(band, firstRow);
}

void EngineRenderer::StartJUVking(QImage& picture, const Image& drawing, const View& view) const
{
    graphics::PaintDrawing(picture, drawing, view, PageOptionsFor(drawing, settings_));
}

void EngineRenderer::StartJUVBitmap(const records::BitmapHead& bitmap, const Image& drawing,
                                    const View& view) const
{
    graphics::Page page(view, PageOptionsFor(drawing, settings_));
    page.Add(drawing);
    page.Draw(bitmap, 0);
}

std::optional<graphics::Rect> EngineRenderer::LabelDecode(const records::Group4Runs* band,
                                                          const records::LABEL_INFO& label,
                                                          Image& drawing) const
{
    const graphics::PageOptions options = PageOptionsFor(drawing, settings_);
    const graphics::LabelSubject subject = graphics::SubjectOfLabel(drawing);
    const graphics::LabelPainter painter(
        label, graphics::ExpandKeywords(label.Text, options.open.labels, &subject));
    if (band) {
        records::Group4Runs inked = *band;
        inked.fill = graphics::FillOfLabel(label, graphics::MapPenImage(drawing), options.render);
        painter.Draw(inked);
    }
    return painter.Layout().Bounds();
}

void EngineRenderer::RasterizeOneImage(QPainter& painter, const Image& drawing,
                                       const graphics::SheetFormat& format) const
{
    graphics::SheetOptions options;
    options.autoRotate = graphics::TurnsToPage(settings_.AllowRotation, drawing, settings_.Options);
    options.fit = settings_.FullScale ? graphics::SheetFit::FullScale : graphics::SheetFit::FitPage;
    options.physicalPage = {0, 0, format.width, format.length};
    options.invert = settings_.Invert;
    options.page = PageOptionsFor(drawing, settings_);
    graphics::Sheet sheet(drawing, format, std::move(options));
    graphics::PrintImageToPrinterDC(painter, sheet, settings_.Invert);
}

void EngineRenderer::BitBlt16(QPainter& painter, const QRect& target,
                              const records::BitmapHead& bitmap, Point source, bool inkOnly)
{
    graphics::BlitBandBitmap(painter, target, bitmap, {source.x, source.y},
                             inkOnly ? graphics::BlitMode::InkOnly : graphics::BlitMode::Copy);
}

void EngineRenderer::BitBlt16(QPainter& painter, const QRect& target,
                              const graphics::GreyRaster& greys, Point source, bool negative)
{
    graphics::BlitBandBitmap(painter, target, greys, {source.x, source.y}, negative);
}

graphics::Transform EngineRenderer::SetJUVDefaults(const records::Group4Runs& band,
                                                   const Image& drawing)
{
    return {band, drawing, graphics::GetDrawingScale(drawing)};
}

Point EngineRenderer::ConvertCoords(Point dot, const Image& drawing, const View& view)
{
    return graphics::TransformOf(drawing, view).ConvertCoords(dot.x, dot.y);
}

Point EngineRenderer::UnconvertCoords(Point pixel, const Image& drawing, const View& view)
{
    return graphics::TransformOf(drawing, view).UnconvertCoords(pixel);
}

} // namespace plotengine
