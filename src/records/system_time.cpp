#include "records/system_time.h"

#include "records/layout.h"

namespace records {

void SystemTime::Describe(Layout& layout)
{
    layout.U16(0, Year);
    layout.U16(2, Month);
    layout.U16(4, DayOfWeek);
    layout.U16(6, Day);
    layout.U16(8, Hour);
    layout.U16(10, Minute);
    layout.U16(12, Second);
    layout.U16(14, Milliseconds);
}

} // namespace records
