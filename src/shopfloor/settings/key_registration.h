// The keys that the main program adds to those built into the settings server.
#pragma once

#include "prefhost/key_icons.h"
#include "shopfloor/settings/settings.h"
#include "uistrings/shopfloor_settings.h"

namespace shopfloor {

/// A key that more than one place registers.
struct RegisteredKey {
    std::string path;
    KeyDefinition definition;
};

inline const std::string ConvertedFolderKey = "DEFAULT_DIRECTORIES/JUVPATH";
inline const std::string WorkOrderFolderKey = "DEFAULT_DIRECTORIES/WOCPATH";

inline const RegisteredKey GhostscriptKey = {"FILE_PROCESSING/POSTSCRIPT/SOFTWARE_GHOSTSCRIPT",
                                             {"STRING | <EMPTY> | VIEW_ALWAYS | ",
                                              prefhost::IconConvert, msg::SettingGhostscript,
                                              msg::SettingGhostscriptHelp}};
inline const RegisteredKey PostScript3ConverterKey = {
    "FILE_PROCESSING/POSTSCRIPT/SOFTWARE_WUQ_POSTSCRIPT3_CONVERTER",
    {"STRING | <EMPTY> | VIEW_ALWAYS | ", prefhost::IconConvert, msg::SettingPostScript3,
     msg::SettingPostScript3Help}};
inline const RegisteredKey ScanJobFolderKey = {"DEFAULT_DIRECTORIES/SCANJOBPATH",
                                               {R"(DIR | <EMPTY> | VIEW_ALWAYS | C:\SCANS)",
                                                prefhost::IconScan, msg::SettingScanJobFolder,
                                                msg::SettingScanJobFolderHelp}};

/// Creates the keys of the converters and preprocessors that are missing; the others keep their
/// values.
void RegisterProgramKeys(Settings& settings);

} // namespace shopfloor
