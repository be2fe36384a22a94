#include "graphics/output/sheet.h"

#include "graphics/output/forms/raster_file_writer.h"
#include "graphics/output/plot/plot_writer.h"
#include "graphics/rolls/band_layout.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "records/printer_options.h"

#include <cmath>

namespace graphics {
namespace {

using records::Image;

constexpr int FullScaleInset = 4;

bool NeedsTurn(const Image& drawing, const SheetFormat& page, SheetFit fit)
{
    // Sides are compared in whole inches.
    const bool pageLandscape = page.length / page.yResolution < page.width / page.xResolution;
    const bool paperLandscape =
        drawing.PaperHeight / drawing.PaperVertDPI < drawing.PaperWidth / drawing.PaperHorzDPI;
    if (pageLandscape != paperLandscape)
        return true;
    // Paper within an inch of square would be cut off on a page that was turned for it.
    return fit == SheetFit::OwnPaper && drawing.PaperWidth > page.width &&
           drawing.PaperHeight <= page.width && drawing.PaperWidth <= page.length;
}

/// `member` is on the drawing's paper as it was before the turn.
void TurnMember(Image& member, const Image& turnedDrawing, int degrees)
{
    const int rotation = member.Rotation();
    const bool wasTurned = member.Rotate90;
    const Point offset{member.XOffset, member.YOffset};
    member.SetRotation(turnedDrawing.Rotation());
    RotateDrawing(member);
    member.SetRotation(rotation + degrees);
    // That is all for a member that lay the same way as the drawing: it stays in register with it.
    if (!wasTurned || !turnedDrawing.Rotate90)
        return;
    if (member.FileFormat == records::FileFormat::VectorCode) {
        member.XOffset = offset.y;
        member.YOffset = -offset.x;
    } else {
        member.XOffset =
            member.ExtentLeft - member.ExtentRight - offset.y + turnedDrawing.PaperWidth;
        member.YOffset = offset.x;
    }
}

/// Returns where the paper's corner lies on the page.
Point FitToPage(Image& drawing, const SheetFormat& page)
{
    const double across = page.width - 2 * (page.xResolution / 8);
    const double down = page.length - 2 * (page.yResolution / 8);
    const double scale = drawing.RenderScale =
        std::min(across / drawing.PaperWidth, down / drawing.PaperHeight);
    return {static_cast<int>((page.width - drawing.PaperWidth * scale) / 2),
            static_cast<int>((page.length - drawing.PaperHeight * scale) / 2)};
}

Point TakePhysicalPage(Image& drawing, const SheetFormat& page, const Rect& physical)
{
    const auto rescale = [&](Image& image) {
        image.PaperMargin = static_cast<int>(std::int64_t{image.PaperMargin} * page.xResolution /
                                             drawing.PaperHorzDPI);
    };
    rescale(drawing);
    for (const auto& member : drawing.Members())
        rescale(*member);
    drawing.PaperWidth = physical.Width();
    drawing.PaperHeight = physical.Height();
    drawing.PaperHorzDPI = page.xResolution;
    drawing.PaperVertDPI = page.yResolution;
    return {physical.left + FullScaleInset, physical.top + FullScaleInset};
}

/// Vectors that have gone to a plotter cannot be whitened again.
bool HasWhiteOut(const Image& drawing)
{
    return drawing.WhiteOutFlag || std::ranges::any_of(drawing.Members(), [](const auto& member) {
               return member->WhiteOutFlag;
           });
}

} // namespace

void TurnWithMembers(Image& drawing, bool fixUp)
{
    const int degrees = fixUp || drawing.Rotate90 ? 90 : 270;
    for (const auto& member : drawing.Members())
        *member = MemberOnPaperOf(*member, drawing);
    drawing.SetRotation(drawing.Rotation() + degrees);
    RotateDrawing(drawing);
    for (const auto& member : drawing.Members())
        TurnMember(*member, drawing, degrees);
}

bool TurnsToPage(bool allowed, const records::StoredImage& drawing,
                 const records::PrinterOptions& options)
{
    return allowed &&
           (options.UseJobFoldSettings ? drawing.Fold.FolderOptions : options.FolderOptions) == 0;
}

bool RotateFixUpIsOn()
{
    const platform::RegistryKey key(platform::RegistryRoot::LocalMachine,
                                    "SOFTWARE\\Wuq\\WZX\\PLOVIDESK");
    return key.ReadDword("VRQRotateFixUp").value_or(0) != 0;
}

int PostScriptMarginCut(const records::PrinterOptions& options)
{
    return static_cast<int>(
        std::floor(options.CalsOutResolution * options.PostScriptMargin * 2 + 0.5));
}

Sheet::Sheet(const Image& drawing, const SheetFormat& format, SheetOptions options)
    : drawing_(drawing.CopyAlone()),
      resolution_(format.xResolution),
      options_(std::move(options)),
      view_{format.width, format.length, {}}
{
    for (const auto& member : drawing.Members()) {
        if (member->Visible)
            drawing_.AddMember(std::make_unique<Image>(member->CopyAlone()));
    }
    FillInResolutions(drawing_);
    drawing_.RenderScale = 1;
    drawing_.Rasterise = false; // the output decides that, not the viewer
    drawing_.PaperWidth -= options_.marginCut;
    drawing_.PaperHeight -= options_.marginCut;
    if (std::min({format.width, format.length, format.xResolution, format.yResolution,
                  drawing_.PaperWidth, drawing_.PaperHeight}) <= 0)
        throw platform::Error(
            fmt::format("{} has no paper of a size that can be printed.", drawing.FileName));

    if (options_.autoRotate && NeedsTurn(drawing_, format, options_.fit))
        TurnWithMembers(drawing_, options_.rotateFixUp);
    if (options_.fit == SheetFit::FitPage)
        view_.paperOrigin = FitToPage(drawing_, format);
    else if (options_.fit == SheetFit::FullScale)
        view_.paperOrigin = TakePhysicalPage(drawing_, format, options_.physicalPage);
}

void Sheet::Render(const BandConsumer& consume)
{
    Render(RasterPage(), consume);
}

void Sheet::DrawBand(const records::BitmapHead& band, int firstRow)
{
    band.FillWhite();
    RasterPage().Draw(band, firstRow);
    if (options_.invert)
        InvertBand(band);
}

void Sheet::WriteRaster(Channel& channel, RasterFileSpec spec)
{
    // Before the header, so that a drawing which does not decode sends nothing to a port.
    const Page& page = RasterPage();
    // The drawing's own width in every compression: the padding of the band's rows to whole words
    // is no part of the sheet, and a reader shows what the header declares.
    spec.width = view_.width;
    spec.length = view_.height;
    spec.resolution = resolution_;
    RasterFileWriter writer(channel, std::move(spec));
    Render(page, [&](const records::BitmapHead& band, int) { writer.Write(band); });
    writer.Finish();
}

void Sheet::WritePlot(PlotWriter& writer, bool asRaster)
{
    const bool onlyBands = asRaster || HasWhiteOut(drawing_);
    if (onlyBands)
        RequireRasterFits();
    writer.BeginPage({resolution_, view_.width, view_.height});
    const Page page = Compose(onlyBands ? nullptr : &writer);
    // Raster blocks and members need bands too, which is known only now.
    if (onlyBands || page.NeedsBands()) {
        RequireRasterFits();
        Render(page, [&](const records::BitmapHead& band, int) { writer.WriteBand(band); });
    }
    writer.EndPage();
}

Page Sheet::Compose(DeviceSink* sink) const
{
    Page page(view_, options_.page);
    page.Add(drawing_, sink);
    page.AddMembers(drawing_, sink);
    return page;
}

void Sheet::RequireRasterFits() const
{
    if (view_.width <= MostRasterWidth && view_.height <= MostRasterLength)
        return;
    const auto inches = [this](int dots) { return dots / resolution_; };
    throw platform::Error(
        fmt::format("The sheet would be {} by {} pixels, {} by {} inches, larger than a raster "
                    "output can take. Look for a point far off the drawing, or choose a paper "
                    "size for it.",
                    view_.width, view_.height, inches(view_.width), inches(view_.height)));
}

const Page& Sheet::RasterPage()
{
    if (!rasterPage_)
        RequireRasterFits();
    return rasterPage_ ? *rasterPage_ : rasterPage_.emplace(Compose(nullptr));
}

void Sheet::Render(const Page& page, const BandConsumer& consume) const
{
    const auto deliver = [&](const records::BitmapHead& band, int firstRow) {
        if (options_.invert)
            InvertBand(band);
        consume(band, firstRow);
    };
    RenderBands(page, deliver, options_.bands);
}

} // namespace graphics
