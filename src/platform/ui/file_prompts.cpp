#include "platform/ui/file_prompts.h"

#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/ui/modal.h"
#include "uistrings/platform_ui.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace platform::ui {
namespace {

/// The toolkit's dialog reads a typed name with double quotes in it as a list of quoted names
/// and keeps only the last, so a save dialog refuses such a name and says why.
class PromptDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const auto* name = findChild<QLineEdit*>("fileNameEdit");
        if (acceptMode() == AcceptSave && name && name->text().contains('"')) {
            Tell(msg::FileNameQuote(FromQt(name->text())));
            return;
        }
        QFileDialog::accept();
    }
};

std::vector<std::string> Prompt(QWidget* owner, const FilePrompt& prompt,
                                QFileDialog::FileMode mode)
{
    if (!OperatorPresent())
        return {};

    PromptDialog dialog(owner, prompt.title);
    dialog.setObjectName("filePrompt");
    dialog.setFileMode(mode);
    dialog.setDefaultSuffix(ToQt(prompt.defaultExtension));
    if (mode == QFileDialog::AnyFile)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    else if (!prompt.filter.isEmpty())
        dialog.setNameFilters(NameFilters(prompt.filter));
    if (prompt.executables)
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDot);
    // The toolkit keeps the last view mode for the next dialog: each prompt sets its own.
    dialog.setOption(QFileDialog::DontUseNativeDialog, prompt.plain);
    dialog.setViewMode(prompt.plain ? QFileDialog::List : QFileDialog::Detail);

    // The size, kind and date of a file show whole; the name takes the rest.
    if (auto* files = dialog.findChild<QTreeView*>("treeView")) {
        QHeaderView& header = *files->header();
        header.setStretchLastSection(false);
        header.setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header.count(); ++column)
            header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }

    // Without a folder of its own a prompt starts where the last one ended, not in the folder
    // that the program happened to start in.
    static QString lastFolder = QDir::homePath();
    if (!prompt.start.empty()) {
        const QFileInfo start(ToQt(ResolvePath(prompt.start)));
        dialog.setDirectory(start.isDir() ? start.filePath() : start.path());
        if (!start.isDir())
            dialog.selectFile(start.fileName());
    } else {
        dialog.setDirectory(lastFolder);
    }

    std::vector<std::string> chosen;
    if (RunModal(dialog) == QDialog::Accepted) {
        for (const QString& path : dialog.selectedFiles())
            chosen.push_back(FromQt(path));
        lastFolder = dialog.directory().absolutePath();
    }
    return chosen;
}

std::optional<std::string> First(const std::vector<std::string>& paths)
{
    return paths.empty() ? std::nullopt : std::optional(paths.front());
}

} // namespace

std::optional<std::string> PromptOpenFile(QWidget* owner, const FilePrompt& prompt)
{
    return First(Prompt(owner, prompt, QFileDialog::ExistingFile));
}

std::vector<std::string> PromptOpenFiles(QWidget* owner, const FilePrompt& prompt)
{
    return Prompt(owner, prompt, QFileDialog::ExistingFiles);
}

std::optional<std::string> PromptSaveFile(QWidget* owner, const FilePrompt& prompt)
{
    return First(Prompt(owner, prompt, QFileDialog::AnyFile));
}

std::optional<std::string> PromptFolder(QWidget* owner, const FilePrompt& prompt)
{
    return First(Prompt(owner, prompt, QFileDialog::Directory));
}

QStringList NameFilters(const QString& filter)
{
    const QStringList fields = filter.split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        // A description may already list its patterns, and "*.*" must match a name without a dot.
        const QString description = fields[i].section('(', 0, 0).trimmed();
        QString patterns = fields[i + 1];
        filters << description + " (" + patterns.replace("*.*", "*").replace(';', ' ') + ")";
    }
    return filters;
}

} // namespace platform::ui
