#include "shopfloor/settings/fold_presets.h"

#include "records/fold_presets.h"
#include "shopfloor/settings/profile.h"

namespace shopfloor {

records::FoldSettings LoadFolderPreset(int preset)
{
    return records::FoldPresets(ProgramProfile).Load(preset - 1);
}

} // namespace shopfloor
