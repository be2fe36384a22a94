#include "records/fold_settings.h"

#include "records/layout.h"

namespace records {

void FoldSettings::Describe(Layout& layout)
{
    layout.I32(0, FolderOptions);
    layout.I32(4, FoldMethod);
    layout.I32(8, FoldOrientation);
    layout.I32(12, FoldBinding);
    layout.I32(16, FoldWidth);
    layout.I32(20, FoldHeight);
    layout.I32(24, FoldUnits);
}

} // namespace records
