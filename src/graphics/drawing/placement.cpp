#include "graphics/drawing/placement.h"

#include "imaging/vectorcode/juv_header.h"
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

/// The box that the alignment rules place. That of vector code is its extents, whose y axis points
/// up, so that `top` is the lower edge. Any other begins at zero; see RasterShift and ContentShift.
struct AlignedBox {
    explicit AlignedBox(const StoredImage& drawing)
        : vector(drawing.FileFormat == FileFormat::VectorCode),
          alignment(drawing.Alignment),
          width(Whole(drawing.Width)),
          height(Whole(drawing.Height)),
          left(vector ? Whole(drawing.ExtentLeft) : 0),
          top(vector ? Whole(drawing.ExtentTop) : 0),
          right(vector ? Whole(drawing.ExtentRight) : width),
          bottom(vector ? Whole(drawing.ExtentBottom) : height)
    {}

    bool Has(Alignment bit) const { return HasAny(alignment, bit); }

    bool vector;
    Alignment alignment;
    int width, height, left, top, right, bottom;
};

/// From the corner of the aligned box to the origin of a text or label, whose extents do not begin
/// at zero: it keeps its distance from its extents in its own directions in every turn. A raster is
/// moved so where RasterShift's move would put ink off the paper and this one would not.
Point ContentShift(const Image& drawing)
{
    const bool backward = (drawing.Mirror != 0) != drawing.Rotate180;
    const int along = Whole(drawing.ExtentLeft) * (backward ? 1 : -1);
    const int across = Whole(drawing.ExtentTop) * (drawing.Rotate180 ? 1 : -1);
    return drawing.Rotate90 ? Point{across, -along} : Point{along, across};
}

/// From the corner of the aligned box to the origin of a raster whose extents begin at (x0, y0).
/// The alignment rules measure from the extents, so they move the raster back by that origin: by
/// (x0, y0) as it stands, and by x0 up the paper turned by a quarter, except under the rule for
/// the right edge (code 32, the paper's lower edge once turned), which measures the raster itself.
/// Code 0 does not move it. Its turn and its mirror then move it once more:
///
///     turn   as it stands     mirrored
///        0   (0, 0)           (x0, 0)
///      180   (-x0, -y0)       (0, -y0)
///       90   (0, 0)           (0, x0)
///      270   (y0, -x0)        (y0, 0)
///
/// OriginOfContent keeps the ink on the paper where this would not.
Point RasterShift(const Image& drawing)
{
    const int x0 = Whole(drawing.ExtentLeft);
    const int y0 = Whole(drawing.ExtentTop);
    const bool mirrored = drawing.Mirror != 0;
    const Alignment alignment = drawing.Alignment;
    if (drawing.Rotate90) {
        const bool byRaster = alignment == Alignment::None ||
                              (HasAny(alignment, Alignment::Right) &&
                               !HasAny(alignment, Alignment::Left | Alignment::RightCentre));
        const int up = byRaster ? 0 : -x0;
        if (drawing.Rotate180)
            return {y0, up - (mirrored ? 0 : x0)};
        return {0, up + (mirrored ? x0 : 0)};
    }
    const Point back = alignment == Alignment::None ? Point{} : Point{-x0, -y0};
    if (drawing.Rotate180)
        return {back.x - (mirrored ? 0 : x0), back.y - y0};
    return {back.x + (mirrored ? x0 : 0), back.y};
}

/// Only a label's border may pass the paper's edge. One that is too large covers the paper.
int KeptOnPaper(int corner, int slack)
{
    constexpr int Overhang = LabelBorder - 2; // filling may add a dot to the measured outlines
    const int last = slack + Overhang;
    return std::clamp(corner, std::min(-Overhang, last), std::max(-Overhang, last));
}

/// `wanted`, unless it would put ink off the paper, smaller than the paper by `slack` along this
/// axis, and `kept` would not.
int OnPaperOr(int wanted, int kept, int slack)
{
    const auto onPaper = [slack](int corner) { return corner >= 0 && corner <= slack; };
    return onPaper(wanted) || !onPaper(kept) ? wanted : kept;
}

/// The offsets of a drawing whose aligned box has its corner at `corner`, and is smaller than the
/// paper by `slack`.
Point OriginOfContent(const Image& drawing, Point corner, Point slack)
{
    corner = {Whole(corner.x), Whole(corner.y)};
    if (drawing.FileFormat == FileFormat::VectorCode)
        return corner;

    const Point shift = ContentShift(drawing);
    if (drawing.FileFormat != FileFormat::Label && drawing.FileFormat != FileFormat::Text) {
        const Point raster = RasterShift(drawing);
        return {OnPaperOr(corner.x + raster.x, corner.x + shift.x, slack.x),
                OnPaperOr(corner.y + raster.y, corner.y + shift.y, slack.y)};
    }
    if (drawing.FileFormat == FileFormat::Label && drawing.Alignment != Alignment::None) {
        Point own;
        if (const auto* label = drawing.DecoderState.Get<records::LABEL_INFO>())
            own = {Whole(drawing.Rotate90 ? -label->XOffset : label->XOffset),
                   -Whole(label->YOffset)};
        // The offsets in label files are chosen for an origin that is moved twice.
        corner = {KeptOnPaper(corner.x + shift.x + own.x, slack.x),
                  KeptOnPaper(corner.y + shift.y + own.y, slack.y)};
    }
    return {corner.x + shift.x, corner.y + shift.y};
}

/// `paper` is in drawing dots; `centredX` is the offset that centres the drawing across it.
Point AlignToEdges(const AlignedBox& s, Point paper, int centredX)
{
    const int halfSlack = (paper.y - s.height) / 2;
    const int centredY = s.vector ? s.top - halfSlack : halfSlack - s.top;
    if (s.Has(Alignment::Centre))
        return {centredX, centredY};
    if (s.Has(Alignment::RightCentre))
        return {paper.x - s.right - halfSlack, centredY};

    Point offset;
    if (s.alignment == Alignment::Left || s.alignment == Alignment::Right)
        offset.y = centredY;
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

void FixExtents(Image& drawing, bool resizeToWindow)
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
    } else if (const auto* head = drawing.DecoderState.Get<imaging::JuvHeader>()) {
        drawing.ExtentLeft = head->minX;
        drawing.ExtentTop = head->minY;
        drawing.ExtentRight = head->maxX;
        drawing.ExtentBottom = head->maxY;
    }
    drawing.Width = Whole(drawing.ExtentRight) - Whole(drawing.ExtentLeft);
    drawing.Height = Whole(drawing.ExtentBottom) - Whole(drawing.ExtentTop);
}

void CopyLayout(const records::StoredImage& from, records::StoredImage& to)
{
    to.XOffset = from.XOffset;
    to.YOffset = from.YOffset;
    to.ExtraX = from.ExtraX;
    to.ExtraY = from.ExtraY;
    to.WindowLeft = from.WindowLeft;
    to.WindowTop = from.WindowTop;
    to.WindowRight = from.WindowRight;
    to.WindowBottom = from.WindowBottom;
    to.WindowFlag = from.WindowFlag;
    to.WhiteOutFlag = from.WhiteOutFlag;
    to.BorderSize = from.BorderSize;
    to.BorderRemoval = from.BorderRemoval;
    to.PaperMargin = from.PaperMargin;
    to.PaperMarginFlag = from.PaperMarginFlag;
    to.Mirror = from.Mirror;
    to.AutoRotate = from.AutoRotate;
    to.Rotate90 = from.Rotate90;
    to.Rotate180 = from.Rotate180;
    to.Negative = from.Negative;
    to.Alignment = from.Alignment;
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

    const bool turned = drawing.Rotate90;
    int& offset = turned ? drawing.XOffset : drawing.YOffset;
    offset = Whole(drawing.ExtentTop) - Whole(offset);
    if (drawing.FileFormat == FileFormat::VectorCode)
        return;

    // The offset is now measured from the opposite edge of the paper.
    const double side = turned ? drawing.PaperWidth : drawing.PaperHeight;
    const double paperDpi = Resolution(turned ? drawing.PaperHorzDPI : drawing.PaperVertDPI);
    offset += Whole(side * Resolution(drawing.VertDPI) / (GetDrawingScale(drawing) * paperDpi) -
                    drawing.ExtentBottom);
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
    const AlignedBox s(drawing);
    const bool fitted = !drawing.HasFixedScale();
    Point paper{Whole(drawing.PaperWidth * ratio.x), Whole(drawing.PaperHeight * ratio.y)};
    const Point slack{paper.x - s.width, paper.y - s.height};
    if (fitted)
        paper = {FitSide(paper.x), FitSide(paper.y)};

    // Beside a reserved strip the ratio is applied a second time; stored jobs are placed so.
    const int room = drawing.PaperMarginFlag
                         ? Whole((static_cast<double>(paper.x) - drawing.PaperMargin) * ratio.x)
                         : paper.x;
    Point offset = AlignToEdges(s, paper, (room - s.width) / 2 - s.left);

    if (fitted)
        offset = {offset.x + FitMargin, offset.y + (s.vector ? -FitMargin : FitMargin)};
    return OriginOfContent(drawing, offset, slack);
}

Point AlignDrawingRotated(const Image& drawing, DotRatio ratio)
{
    const AlignedBox s(drawing);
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
            offset.y = slack.y - s.left;
        if (s.Has(Alignment::Left))
            offset.y = -s.left;
        if (s.Has(Alignment::Top))
            offset.x = slack.x;
        if (s.Has(Alignment::Bottom))
            offset.x = 0;
    }

    return OriginOfContent(drawing, offset, slack);
}

void LayOnParent(Image& member, const Image& parent)
{
    const Point origin = OffsetOnPaper(parent, DotRatioOf(parent));
    // From the parent's dots to the member's.
    const double across = Resolution(member.HorzDPI) / Resolution(parent.HorzDPI);
    const double down = Resolution(member.VertDPI) / Resolution(parent.VertDPI);

    member.Scale = GetDrawingScale(parent);
    member.Alignment = Alignment::None;
    member.PaperMarginFlag = false; // the parent's origin has its margin already
    // A raster's origin is its upper left corner; a plot, whose y axis runs up from its paper's
    // lower edge, has its origin on the raster's lower left corner.
    Point corner = origin;
    if (member.FileFormat == FileFormat::VectorCode) {
        const double memberPaper = member.PaperHeight * DotRatioOf(member).y / down;
        corner.y = Whole(origin.y + Whole(parent.Height) - memberPaper);
    }
    member.XOffset = Whole(corner.x * across);
    member.YOffset = Whole(corner.y * down);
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
