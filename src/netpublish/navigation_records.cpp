#include "netpublish/navigation_records.h"

namespace netpublish {

void PublishContext::Clear()
{
    republish = false;
    printSequence = 0;
    sequenceBefore = 0;
    sequenceAfter = 0;
    sequenceBase = 0;
    document.Reset();
    containerChosen = false;
    sheet.clear();
    description.clear();
    discipline.clear();
    disciplineGuid.clear();
    revision.clear();
}

std::int32_t RotationCode(double rotation)
{
    if (rotation == 1 || rotation == 90)
        return 1;
    if (rotation == 2 || rotation == 180)
        return 2;
    if (rotation == 3 || rotation == 270)
        return 3;
    return 0;
}

} // namespace netpublish
