#include "records/container_drawing_info.h"

#include "records/layout.h"

namespace records {

void ContainerDrawingInfo::Describe(Layout& layout)
{
    layout.Text(4, 260, Sheet);
    layout.Text(264, 260, Description);
    layout.Text(524, 41, DisciplineGuid);
    layout.Text(565, 30, Discipline);
    layout.Text(595, 41, DatabaseGuid);
}

} // namespace records
