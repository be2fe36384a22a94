#include "graphics/drawing/preview.h"

#include "graphics/drawing/band_loop.h"

namespace graphics {
namespace {

using records::Image;

/// `subject` is the drawing that the keywords of a label refer to.
GreyRaster RenderGreyFor(Image drawing, const LabelSubject& subject, const View& view,
                         const PageOptions& options)
{
    FillInResolutions(drawing);
    drawing.RenderScale *= GreyOversampling;
    const auto larger = [](int pixels) {
        return std::clamp(pixels, -MaxCoordinate, MaxCoordinate) * GreyOversampling;
    };
    Page page({larger(view.width),
               larger(view.height),
               {larger(view.paperOrigin.x), larger(view.paperOrigin.y)}},
              options);
    page.SetLabelSubject(subject);
    page.Add(drawing);

    const bool coloured = drawing.OverlayType == 1 || drawing.OverlayType == 2;
    return Convert4x4to8(RenderBitmap(page).Head(), coloured ? GreyCode::OverlayClass : 0);
}

} // namespace

GreyRaster RenderGrey(const Image& drawing, const View& view, const PageOptions& options)
{
    return RenderGreyFor(drawing.CopyAlone(), SubjectOfLabel(drawing), view, options);
}

GreyRaster RenderGreyWithMembers(const Image& drawing, const View& view, const PageOptions& options)
{
    GreyRaster picture = RenderGrey(drawing, view, options);
    for (const auto& member : drawing.Members()) {
        if (member->Visible)
            MergeOverlayRaster(picture, RenderGreyFor(MemberOnPaperOf(*member, drawing),
                                                      SubjectOfLabel(*member), view, options));
    }
    return picture;
}

records::BandBitmap RenderOverlayImage(const Image& member, Underlay underlay, const View& view,
                                       const PageOptions& options)
{
    Page beneath(view, options);
    if (member.Parent() && underlay != Underlay::None) {
        Image parent = member.Parent()->CopyAlone();
        parent.RenderScale = member.RenderScale;
        beneath.Add(parent);
    }
    records::BandBitmap bitmap = RenderBitmap(beneath);
    if (underlay == Underlay::Faded)
        FadeBitmap(bitmap.Head());

    Page above(view, options);
    above.Add(member);
    above.Draw(bitmap.Head(), 0);
    return bitmap;
}

const records::BitmapHead& RenderCache::Bitmap(Image& drawing, const View& view,
                                               const PageOptions& options)
{
    Refresh(drawing, view, false, options);
    return bitmap_.Head();
}

const GreyRaster& RenderCache::Grey(Image& drawing, const View& view, const PageOptions& options)
{
    Refresh(drawing, view, true, options);
    return grey_;
}

void RenderCache::Refresh(Image& drawing, const View& view, bool grey, const PageOptions& options)
{
    Key key{drawing.Stored(), view, drawing.OverlayType, grey};
    if (drawing.RenderState && key_ == key)
        return;

    if (grey)
        grey_ = RenderGrey(drawing, view, options);
    else
        bitmap_ = RenderOverlayImage(drawing, Underlay::None, view, options);
    key_ = std::move(key);
    drawing.RenderState.emplace();
}

} // namespace graphics
