#include "imaging/imagekit/lists.h"

#include "imaging/imagekit/changes.h"
#include "imaging/imagekit/imagekit.h"
#include "platform/text.h"

namespace imagekit {

bool SetPageCount(ImageNode& image, std::uint32_t count)
{
    image.numPages = count;
    image.processState = Unprocessed;
    image.pages.clear();
    if (count > MaxListSize)
        return false;
    image.pages.resize(count);
    if (image.source.format == records::FileFormat::Dwf)
        image.dwf.pages.assign(count, {});
    return true;
}

bool SelectPage(ImageNode& image, std::uint32_t page)
{
    if (page >= image.numPages)
        return false;
    image.processState = Unprocessed;
    image.pageNumber = page;
    if (page < image.pages.size()) {
        image.drawingWidth = image.pages[page].width;
        image.drawingHeight = image.pages[page].height;
        image.drawingUnits = image.pages[page].units;
    }
    return true;
}

bool SetLayoutCount(ImageNode& image, std::uint32_t count, const Defaults& defaults)
{
    if (count > MaxListSize)
        return false;
    image.cad.layouts.resize(count, {.paperWidth = defaults.paperWidth,
                                     .paperHeight = defaults.paperHeight,
                                     .units = defaults.cadUnits});
    return true;
}

bool SetViewCount(ImageNode& image, std::uint32_t count)
{
    if (count > MaxListSize)
        return false;
    image.cad.views.resize(count);
    return true;
}

std::uint32_t FindLayout(const ImageNode& image, const TextArgument& name)
{
    if (name.isNull || !name.converts)
        return NoLayout;
    for (std::uint32_t index = 0; index < image.cad.layouts.size(); ++index) {
        const Text& candidate = image.cad.layouts[index].plot.layout;
        if (platform::EqualsNoCase(candidate.Narrow(), name.text.Narrow()))
            return index;
    }
    return NoLayout;
}

bool SelectLayout(ImageNode& image, std::uint32_t index)
{
    if (index >= image.cad.layouts.size())
        return false;
    const CadLayout& layout = image.cad.layouts[index];
    image.cad.plot = layout.plot;
    image.paperWidth = layout.paperWidth;
    image.paperHeight = layout.paperHeight;
    image.drawingUnits = layout.units;
    Invalidate(image, Change::Content);
    return true;
}

bool AddReference(ImageNode& image, const TextArgument& entry)
{
    const std::string name(platform::TrimRight(entry.text.Narrow()));
    if (name.empty() || !entry.converts)
        return false;
    image.cad.references = Text(name + "\r\n" + image.cad.references.Narrow());
    Invalidate(image, Change::Content);
    return true;
}

} // namespace imagekit
