// Pattern-set files (".set") and the files of single patterns (".pat"). Failures throw
// platform::Error with the message to show.
#pragma once

#include "records/fill_pattern.h"

namespace graphics {

/// Of a file that is cut short, the whole entries are taken before the failure is thrown.
void LoadPatternSet(records::FillPatternTable& table, const std::string& path);
void SavePatternSet(const records::FillPatternTable& table, const std::string& path);

[[nodiscard]] records::FillPattern LoadPatternFile(const std::string& path);
void SavePatternFile(const records::FillPattern& pattern, const std::string& path);

/// The main program's table at start-up: from `configuredPath` when that file exists, else from
/// "DEFAULT.SET" in the program folder. A failure is told, and leaves the built-in patterns.
[[nodiscard]] records::FillPatternTable LoadStartupPatterns(const std::string& configuredPath);

/// The print engine's way of loading a pattern set, which says nothing: the built-in patterns stand
/// in for a file that is missing or of another kind.
void LoadNewPenSet(records::FillPatternTable& table, const std::string& path);

} // namespace graphics
