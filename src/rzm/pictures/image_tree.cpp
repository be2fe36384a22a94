#include "rzm/pictures/image_tree.h"

namespace rzm {

std::unique_ptr<records::Image> AllocImage()
{
    return std::make_unique<records::Image>();
}

void FreePImage(std::unique_ptr<records::Image> drawing)
{
    if (!drawing)
        return;
    DetachMembers(*drawing);
    drawing->Close();
}

void DetachMembers(records::Image& drawing)
{
    for (std::unique_ptr<records::Image>& member : drawing.TakeMembers())
        (void)member.release(); // the holder of each member releases it
}

void CloseTree(records::Image& drawing)
{
    drawing.Close();
    for (const auto& member : drawing.Members())
        CloseTree(*member);
    if (records::Image* page = drawing.ContainerPage())
        CloseTree(*page);
}

void CopyImageTree(records::Image& target, const records::Image& source)
{
    target = source;
    CloseTree(target);
}

} // namespace rzm
