#include "shopfloor/settings/fold_presets.h"

#include "platform/ini_file.h"
#include "shopfloor/settings/profile.h"

namespace shopfloor {

records::FoldSettings LoadFolderPreset(int preset)
{
    const auto profile = platform::IniFile::Load(ProgramProfile);
    const std::string section = "FOLDER" + std::to_string(preset);
    return {.FolderOptions = profile.GetInt(section, "FolderOptions"),
            .FoldMethod = profile.GetInt(section, "FoldMethod"),
            .FoldOrientation = profile.GetInt(section, "FoldOrientation"),
            .FoldBinding = profile.GetInt(section, "FoldBinding"),
            .FoldWidth = profile.GetInt(section, "FoldWidth"),
            .FoldHeight = profile.GetInt(section, "FoldHeight"),
            .FoldUnits = profile.GetInt(section, "FoldUnits")};
}

} // namespace shopfloor
