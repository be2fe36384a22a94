#include "shopfloor/render/job_walk.h"

#include "graphics/drawing/placement.h"
#include "platform/files.h"
#include "platform/station.h"

namespace shopfloor::render {
namespace {

using records::Image;

/// The page of a layered document, and its members, stand for the document.
const Image& StandIn(const Image& drawing)
{
    const Image& sheet = drawing.Parent() ? *drawing.Parent() : drawing;
    return sheet.Container() ? *sheet.Container() : drawing;
}

Image* Before(const Image::MemberList& list, const Image& drawing)
{
    const auto found = std::ranges::find(list, &drawing, &std::unique_ptr<Image>::get);
    return found == list.end() || found == list.begin() ? nullptr : std::prev(found)->get();
}

void RemoveIfTemporary(const Image& drawing)
{
    if (drawing.FileName.starts_with(platform::TempFolder() + '/'))
        platform::RemoveFile(drawing.FileName);
}

} // namespace

Image* PreviousJobImage(const jobs::Job& job, const Image& drawing)
{
    const Image& from = StandIn(drawing);
    if (Image* parent = from.Parent()) {
        Image* sibling = Before(parent->Members(), from);
        return sibling ? sibling : parent;
    }
    return Before(job.Drawings(), from);
}

Image* NextImageOrSubImage(const jobs::Job& job, const Image& drawing)
{
    const auto all = job.AllDrawings();
    const auto found = std::ranges::find(all, &StandIn(drawing));
    return found == all.end() || std::next(found) == all.end() ? nullptr : *std::next(found);
}

void CopyPageLayout(const Image& from, Image& to)
{
    graphics::CopyLayout(from, to);
    to.PaperWidth = from.PaperWidth;
    to.PaperHeight = from.PaperHeight;
    to.Scale = from.Scale;
    to.Units = from.Units;
}

void ReleaseTemporaryPageImage(Image& document, bool keepFiles)
{
    const auto page = document.SetContainerPage(nullptr);
    if (!page)
        return;
    CopyPageLayout(*page, document);
    if (keepFiles)
        return;
    RemoveIfTemporary(*page);
    for (const auto& member : page->Members())
        RemoveIfTemporary(*member);
}

} // namespace shopfloor::render
