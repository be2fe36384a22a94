// The shop's numbered ways of folding a sheet, kept in the program's profile.
#pragma once

#include "records/fold_settings.h"

namespace shopfloor {

inline constexpr int FoldPresetCount = 9;

/// A preset that was never set is all zero: not folded.
[[nodiscard]] records::FoldSettings LoadFolderPreset(int preset);

} // namespace shopfloor
