#include "shopfloor/render/job_walk.h"

#include "graphics/drawing/placement.h"
#include "platform/files.h"
#include "platform/station.h"

namespace shopfloor::render {
namespace {

using records::Image;

Image* Neighbour(const jobs::Job& job, const Image& drawing, int step)
{
    const Image& sheet = drawing.Parent() ? *drawing.Parent() : drawing;
    const auto all = job.AllDrawings();
    const auto found = std::ranges::find(all, sheet.Container() ? sheet.Container() : &drawing);
    const auto index = found - all.begin() + step;
    return found != all.end() && index >= 0 && index < std::ssize(all) ? all[index] : nullptr;
}

void RemoveIfTemporary(const Image& drawing)
{
    if (drawing.FileName.starts_with(platform::TempFolder() + '/'))
        platform::RemoveFile(drawing.FileName);
}

} // namespace

Image* PreviousJobImage(const jobs::Job& job, const Image& drawing)
{
    return Neighbour(job, drawing, -1);
}

Image* NextImageOrSubImage(const jobs::Job& job, const Image& drawing)
{
    return Neighbour(job, drawing, 1);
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
