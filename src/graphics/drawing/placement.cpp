#include "graphics/drawing/placement.h"

#include "records/label_info.h"

#include <cmath>
#include <utility>

namespace graphics {
namespace {

using records::Alignment;
using records::FileFormat;
using records::Image;
using records::StoredImage;
namespace BandFlag = records::BandFlag;

/// A fitted drawing keeps this far from every edge of the paper.
constexpr int FitMargin = 48;
constexpr int SmallestFitSide = 100;
/// The most that the whole part of a 16.16 scale holds.
constexpr double LargestScale = 32767;

/// Truncates. The figures come from files, so they are kept to where their sums cannot overflow.
int Whole(double value)
{
    constexpr double Limit = 1 << 28;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -Limit, Limit));
}

double Zoom(const StoredImage& drawing)
{
    return drawing.RenderScale > 0 ? drawing.RenderScale : 1.0;
}

double Resolution(int dotsPerInch)
{
    return dotsPerInch > 0 ? dotsPerInch : DefaultResolution;
}

int FitSide(int side)
{
    return side > 2 * FitMargin ? side - 2 * FitMargin : SmallestFitSide;
}

/// The figures of a drawing that the alignment rules work with.
struct Subject {
    explicit Subject(const StoredImage& drawing)
        : width(Whole(drawing.Width)),
          height(Whole(drawing.Height)),
          left(Whole(drawing.ExtentLeft)),
          top(Whole(drawing.ExtentTop)),
          right(Whole(drawing.ExtentRight)),
          bottom(Whole(drawing.ExtentBottom)),
          vector(drawing.FileFormat == FileFormat::VectorCode),
          label(drawing.FileFormat == FileFormat::Label),
          mirrored(drawing.Mirror != 0),
          halfTurn(drawing.Rotate180),
          alignment(drawing.Alignment)
    {}

    bool Has(Alignment bit) const { return HasAny(alignment, bit); }

    int width, height, left, top, right, bottom;
    bool vector; ///< Its y axis points up, so `top` is its lower edge.
    bool label, mirrored, halfTurn;
    Alignment alignment;
};

/// A label's own shift, with the correction for extents that do not begin at zero.
Point LabelShift(const Image& drawing, bool turned)
{
    const Subject subject(drawing);
    if (!subject.label || subject.alignment == Alignment::None)
        return {};

    Point shift;
    if (const auto* label = drawing.DecoderState.Get<records::LABEL_INFO>())
        shift = {Whole(turned ? -label->XOffset : label->XOffset), -Whole(label->YOffset)};

    const int along = subject.mirrored != subject.halfTurn ? subject.left : -subject.left;
    const int across = subject.halfTurn ? subject.top : -subject.top;
    if (drawing.Rotate90)
        return {shift.x + across, shift.y - along};
    return {shift.x + along, shift.y + across};
}

/// `paper` is in drawing dots; `centredX` is the offset that centres the drawing across it.
Point AlignToEdges(const Subject& s, Point paper, int centredX)
{
    const int halfSlack = (paper.y - s.height) / 2;
    const int centredY = s.vector ? s.top - halfSlack : halfSlack - s.top;
    if (s.Has(Alignment::Centre))
        return {centredX, centredY};
    if (s.Has(Alignment::RightCentre))
        return {paper.x - s.right - halfSlack, centredY};

    Point offset;
    if (s.alignment == Alignment::Left || s.alignment == Alignment::Right)
        offset.y = s.vector || s.label ? centredY : halfSlack + s.top;
    if (s.alignment == Alignment::Top || s.alignment == Alignment::Bottom)
        offset.x = centredX;
    if (s.Has(Alignment::Left))
        offset.x = -s.left;
    if (s.Has(Alignment::Right))
        offset.x = paper.x - s.right;
    if (s.Has(Alignment::Top))
        offset.y = s.vector ? s.bottom - paper.y : -s.top;
    if (s.Has(Alignment::Bottom))
        offset.y = s.vector ? s.top : paper.y - s.bottom;
    return offset;
}

Point OffsetOnPaper(const Image& drawing, DotRatio ratio)
{
    Point offset{Whole(drawing.XOffset), Whole(drawing.YOffset)};
    if (drawing.Alignment != Alignment::None)
        offset =
            drawing.Rotate90 ? AlignDrawingRotated(drawing, ratio) : AlignDrawing(drawing, ratio);
    if (drawing.PaperMarginFlag)
        offset.x = Whole(offset.x) + Whole(ratio.x * drawing.PaperMargin);
    return offset;
}

} // namespace

void FixExtents(StoredImage& drawing, bool resizeToWindow)
{
    if (drawing.WindowFlag) {
        if (drawing.FileFormat != FileFormat::VectorCode)
            return;
        drawing.ExtentLeft = drawing.WindowLeft;
        drawing.ExtentTop = drawing.WindowTop;
        drawing.ExtentRight = drawing.WindowRight;
        drawing.ExtentBottom = drawing.WindowBottom;
        if (!resizeToWindow)
            return;
    }
    drawing.Width = Whole(drawing.ExtentRight) - Whole(drawing.ExtentLeft);
    drawing.Height = Whole(drawing.ExtentBottom) - Whole(drawing.ExtentTop);
}

double GetDrawingScale(const StoredImage& drawing)
{
    if (drawing.HasFixedScale())
        return drawing.Scale;

    // In inches. A drawing that is a single line still has a finite scale.
    const double width = std::max(drawing.Width, 1) / Resolution(drawing.HorzDPI);
    const double height = std::max(drawing.Height, 1) / Resolution(drawing.VertDPI);
    double roomAcross = FitSide(drawing.PaperWidth) / Resolution(drawing.PaperHorzDPI);
    double roomDown = FitSide(drawing.PaperHeight) / Resolution(drawing.PaperVertDPI);
    if (drawing.Rotate90)
        std::swap(roomAcross, roomDown);
    return std::min(roomAcross / width, roomDown / height);
}

void RotateDrawing(StoredImage& drawing)
{
    std::swap(drawing.PaperWidth, drawing.PaperHeight);
    std::swap(drawing.XOffset, drawing.YOffset);

    const Subject subject(drawing);
    const bool turned = drawing.Rotate90;
    int& offset = turned ? drawing.XOffset : drawing.YOffset;
    offset = subject.top - Whole(offset);
    if (subject.vector)
        return;

    // The offset is now measured from the opposite edge of the paper.
    const double side = turned ? drawing.PaperWidth : drawing.PaperHeight;
    const double paperDpi = Resolution(turned ? drawing.PaperHorzDPI : drawing.PaperVertDPI);
    offset += Whole(side * Resolution(drawing.VertDPI) / (GetDrawingScale(drawing) * paperDpi) -
                    subject.bottom);
}

bool AutoRotateImage(Image& drawing)
{
    if (drawing.AutoRotate == records::Orientation::Fixed || drawing.Parent() ||
        drawing.Width == drawing.Height || drawing.PaperWidth == drawing.PaperHeight)
        return false;

    const bool drawingLandscape = (drawing.Width > drawing.Height) != drawing.Rotate90;
    const bool paperLandscape = drawing.PaperWidth > drawing.PaperHeight;
    if (drawingLandscape == paperLandscape)
        return false;

    drawing.AutoRotate =
        paperLandscape ? records::Orientation::Landscape : records::Orientation::Portrait;
    RotateDrawing(drawing);
    return true;
}

DotRatio DotRatioOf(const StoredImage& drawing)
{
    const double scale = GetDrawingScale(drawing);
    return {Resolution(drawing.HorzDPI) / Resolution(drawing.PaperHorzDPI) / scale,
            Resolution(drawing.VertDPI) / Resolution(drawing.PaperVertDPI) / scale};
}

Point AlignDrawing(const Image& drawing, DotRatio ratio)
{
    const Subject s(drawing);
    const bool fitted = !drawing.HasFixedScale();
    Point paper{Whole(drawing.PaperWidth * ratio.x), Whole(drawing.PaperHeight * ratio.y)};
    if (fitted)
        paper = {FitSide(paper.x), FitSide(paper.y)};

    // Beside a reserved strip the ratio is applied a second time; stored jobs are placed so.
    const int room = drawing.PaperMarginFlag
                         ? Whole((static_cast<double>(paper.x) - drawing.PaperMargin) * ratio.x)
                         : paper.x;
    Point offset = AlignToEdges(s, paper, (room - s.width) / 2 - s.left);

    if (!s.vector && s.halfTurn) {
        offset.y -= s.top;
        offset.x += !s.mirrored ? -s.left : s.label ? s.left : 0;
    } else if (!s.vector && s.mirrored) {
        offset.x += s.label ? 2 * s.left : s.left;
    }

    if (fitted)
        offset = {offset.x + FitMargin, offset.y + (s.vector ? -FitMargin : FitMargin)};
    const Point shift = LabelShift(drawing, false);
    return {Whole(offset.x) + shift.x, Whole(offset.y) + shift.y};
}

Point AlignDrawingRotated(const Image& drawing, DotRatio ratio)
{
    const Subject s(drawing);
    const Point paper{Whole(drawing.PaperWidth * ratio.x), Whole(drawing.PaperHeight * ratio.y)};
    const Point slack{paper.x - s.height, paper.y - s.width};

    Point offset = slack;
    if (s.alignment != Alignment::None) {
        const double reserve = drawing.PaperMarginFlag ? drawing.PaperMargin : 0;
        const int room = Whole((drawing.PaperWidth - reserve) * ratio.x);
        offset = {(room - s.height) / 2, slack.y / 2 - s.left};
    }

    // The alignment names the edges of the paper as it lay before it was turned.
    if (s.Has(Alignment::RightCentre)) {
        offset.y = paper.y - s.right - offset.x;
    } else {
        if (s.Has(Alignment::Right))
            offset.y = s.vector || s.label ? slack.y - s.left : slack.y;
        if (s.Has(Alignment::Left))
            offset.y = -s.left;
        if (s.Has(Alignment::Top))
            offset.x = slack.x;
        if (s.Has(Alignment::Bottom))
            offset.x = 0;
    }

    if (!s.vector && s.halfTurn) {
        offset.x += s.top;
        if (s.label == s.mirrored)
            offset.y += s.label ? 2 * s.left : -s.left;
    } else if (!s.vector) {
        offset.y += s.mirrored ? s.left : s.label ? -s.left : 0;
    }

    const Point shift = LabelShift(drawing, true);
    return {Whole(offset.x) + shift.x, Whole(offset.y) + shift.y};
}

records::BandPlacement PlaceDrawing(const Image& drawing, const View& view, DotRatio ratio)
{
    records::BandPlacement placement;
    placement.flags = BandFlag::ClipRows | BandFlag::ClipColumns;
    placement.clip = {0, view.width, 0, view.height};

    const double zoom = Zoom(drawing);
    const double wanted = std::max(zoom / ratio.x, zoom / ratio.y);
    const double scale = wanted > 0 ? std::min(wanted, LargestScale) : 1.0;
    if (scale != 1.0) {
        placement.flags |= BandFlag::Scale;
        placement.SetScale(scale);
    }

    const bool turned = drawing.Rotate90;
    const bool mirror = (drawing.Mirror != 0) != drawing.Rotate180;
    placement.flags |= (turned ? BandFlag::Rotate : 0) | (mirror ? BandFlag::Mirror : 0) |
                       (drawing.Rotate180 ? BandFlag::Flip : 0);

    const Point offset = OffsetOnPaper(drawing, ratio);
    placement.xOffset = Whole(view.paperOrigin.x / scale + offset.x);
    placement.yOffset = Whole(view.paperOrigin.y / scale + offset.y);
    placement.bandWidth = Whole(drawing.Width * scale);
    placement.bandHeight = Whole(drawing.Height * scale);
    if (turned) {
        std::swap(placement.xOffset, placement.yOffset);
        std::swap(placement.bandWidth, placement.bandHeight);
    }

    // An axis that runs backwards across the page takes its offset the other way.
    if (drawing.Rotate180)
        placement.yOffset = -placement.yOffset;
    if (mirror != turned)
        placement.xOffset = -placement.xOffset;
    return placement;
}

records::BandPlacement PlaceDrawing(const Image& drawing, const View& view)
{
    return PlaceDrawing(drawing, view, DotRatioOf(drawing));
}

void FillInResolutions(StoredImage& drawing)
{
    for (int* resolution :
         {&drawing.HorzDPI, &drawing.VertDPI, &drawing.PaperHorzDPI, &drawing.PaperVertDPI})
        *resolution = static_cast<int>(Resolution(*resolution));
    drawing.RenderScale = Zoom(drawing);
}

Transform TransformOf(const Image& drawing, const View& view)
{
    StoredImage complete = drawing.Stored();
    FillInResolutions(complete);
    return {PlaceDrawing(drawing, view), complete, GetDrawingScale(drawing)};
}

} // namespace graphics
