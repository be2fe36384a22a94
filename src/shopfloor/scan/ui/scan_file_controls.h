// The controls with which both scan dialogs name the files that a scan writes: the pattern, the
// name the next file gets, and the folder they go into.
#pragma once

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QWidget;

namespace shopfloor::scan {

/// An editable choice of the file name pattern, offering the usual patterns, the first chosen.
[[nodiscard]] QComboBox* NewPatternChoice();
/// Shows the name of the next file, for the operator to read and copy.
[[nodiscard]] QLabel* NewNextFileLabel();
/// Asks for the folder to scan into, starting at `start`; the chosen one without its trailing
/// separators.
[[nodiscard]] std::optional<std::string> PromptScanFolder(QWidget* parent,
                                                          const std::string& start);

} // namespace shopfloor::scan
