// A line for a path, with a button that browses for it.
#pragma once

#include "platform/ui/file_prompts.h"

#include <QWidget>

#include <string>

class QLineEdit;

namespace platform::ui {

enum class PathKind {
    ExistingFile,
    NewFile,
    Folder,
    FolderList, ///< browsing appends ";" and the chosen folder
};

class PathEdit : public QWidget {
    Q_OBJECT
public:
    /// Browsing starts at the path shown, or at the prompt's start while there is none.
    explicit PathEdit(PathKind kind, FilePrompt prompt = {}, QWidget* parent = nullptr);

    std::string Path() const;
    void SetPath(const std::string& path);
    QLineEdit* Line() const { return line_; }

signals:
    void Changed();

private:
    void Browse();

    PathKind kind_;
    FilePrompt prompt_;
    QLineEdit* line_;
};

} // namespace platform::ui
