// Asking the operator for a file or a folder.
#pragma once

#include "platform/ui/label.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform::ui {

struct FilePrompt {
    Label title{};
    /// Descriptions and patterns in turn: "Jobs|*.job|Plots|*.plt;*.hp2||". Case does not matter.
    Label filter{};
    /// The folder to start in, or a file in it whose name is offered.
    std::string start{};
    /// Added to a typed name that has no extension; without the dot.
    std::string defaultExtension{};
    /// Offers only the files that may be run, as for choosing a program.
    bool executables = false;
    /// The toolkit's own dialog with a plain list of names, never the desktop's dialog.
    bool plain = false;
};

// Each answers nothing when the operator cancels, or when there is no operator to ask.
std::optional<std::string> PromptOpenFile(QWidget* owner, const FilePrompt& prompt);
std::vector<std::string> PromptOpenFiles(QWidget* owner, const FilePrompt& prompt);
std::optional<std::string> PromptSaveFile(QWidget* owner, const FilePrompt& prompt);
std::optional<std::string> PromptFolder(QWidget* owner, const FilePrompt& prompt);

/// A FilePrompt's filter in Qt's form.
QStringList NameFilters(const QString& filter);

} // namespace platform::ui
