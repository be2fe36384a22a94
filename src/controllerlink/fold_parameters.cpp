#include "controllerlink/fold_parameters.h"

#include "controllerlink/status_record.h"

namespace controllerlink {
namespace {

// In 1/400 inch.
constexpr int WidestRoll = 14400;
constexpr int SmallSheet = 4800;
constexpr int LongestAfnorPortrait = 18898;

int RollWidthFor(const records::FILE_ENTRY_STRUCT& file, const records::ZkpControllerStatus* status)
{
    if (file.RollWidth != 0)
        return file.RollWidth;
    const int loaded = status ? MaxLoadedMediaWidth(file.MediaType, *status) : 0;
    return loaded != 0 ? loaded : WidestRoll;
}

constexpr FoldParameters Portrait(int rotation)
{
    return {true, rotation};
}

constexpr FoldParameters Landscape(int rotation)
{
    return {false, rotation};
}

} // namespace

FoldParameters Determine_WJT_Folding_Parameters(const records::FILE_ENTRY_STRUCT& file,
                                                const records::ZkpControllerStatus* status)
{
    const bool tooWide = file.Width > RollWidthFor(file, status);
    const bool small = file.Width <= SmallSheet && file.Length <= SmallSheet;
    if (file.FoldMethod == CustomerFold)
        return tooWide || small ? Landscape(180) : Portrait(270);
    if (tooWide)
        return Landscape(0);
    if (file.FoldMethod != AfnorFold)
        return small ? Landscape(90) : Portrait(90);
    if (small)
        return Landscape(180);
    return file.Width <= SmallSheet && file.Length > LongestAfnorPortrait ? Landscape(90)
                                                                          : Portrait(90);
}

} // namespace controllerlink
