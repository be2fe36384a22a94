// The keys that every station has, with the place that each had in the Job.ini of earlier versions.
#pragma once

#include "prefhost/key_icons.h"
#include "prefhost/key_types.h"

#include <string>
#include <vector>

namespace prefhost {

/// The library that holds the texts and icons of these keys.
inline constexpr std::string_view UiStringsLibrary = "UiStrings.dll";

/// The default of FILE_PROCESSING/TARNIX/DEFAULTS/GENERAL/R14EXECUTE.
inline constexpr std::string_view DefaultR14Execute = R"(C:\TRNXR14\SUPPORT\ZOLPRUN\ZOLPRUN)";

struct BuiltInKey {
    std::string path;
    std::string definition;
    KeyIcon icon;
    std::uint32_t nameId;
    std::uint32_t descriptionId;
    std::string_view iniSection; ///< empty for a section key, which has no value
    std::string iniKey;

    DefStruct Row() const { return {path, 0, icon, nameId, descriptionId, definition}; }
};

/// The section keys, each after its parent, and then the value keys.
std::vector<BuiltInKey> BuiltInKeys();

} // namespace prefhost
