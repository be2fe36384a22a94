// The ".LBL" file: a short text with its font and its place on the sheet.
#pragma once

#include "records/label_info.h"

namespace shopfloor::labels {

[[nodiscard]] records::LABEL_INFO NewLabel();

/// Both throw platform::Error, worded for the operator. A failed write leaves the old file.
[[nodiscard]] records::LABEL_INFO ReadLabelFile(const std::string& path);
void WriteLabelFile(const std::string& path, const records::LABEL_INFO& label);

/// The file that a name stands for: ".LBL" unless it has a dot, in `folder` unless it is absolute.
[[nodiscard]] std::string LabelPath(std::string name, const std::string& folder);
/// Leaves no file behind.
[[nodiscard]] bool CanOpenOrCreateFile(const std::string& path);

/// The lines of a label end in CR LF.
[[nodiscard]] std::string WithLabelLineEnds(std::string_view text);

} // namespace shopfloor::labels
