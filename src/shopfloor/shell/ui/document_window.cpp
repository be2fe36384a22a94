#include "shopfloor/shell/ui/document_window.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/ui/boxes.h"
#include "platform/ui/file_prompts.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/common.h"
#include "uistrings/shell.h"

#include <QCloseEvent>

namespace shopfloor::shell {

namespace ui = platform::ui;

DocumentWindow::DocumentWindow(Workspace& workspace, DocumentType type)
    : workspace_(workspace), type_(type)
{
    commands_.SetBack(&workspace.Commands());
}

Station& DocumentWindow::GetStation() const
{
    return workspace_.GetStation();
}

ui::Label DocumentWindow::Title() const
{
    const std::string path = Path();
    return path.empty() ? ui::Label(msg::Untitled) : ui::Label(platform::FileNameOf(path));
}

void DocumentWindow::UpdateTitle()
{
    setWindowTitle(IsModified() ? Title() + " *" : QString(Title()));
}

bool DocumentWindow::ConfirmClose()
{
    if (!write_ || !IsModified())
        return true;
    workspace_.Activate(*this);
    switch (platform::Ask(msg::AskToSave(ui::FromQt(Title())), platform::Buttons::YesNoCancel)) {
    case platform::Answer::Yes: return Save();
    case platform::Answer::No: return true;
    default: return false;
    }
}

bool DocumentWindow::Save()
{
    if (Path().empty())
        return SaveAs();
    SaveTo(Path());
    return true;
}

bool DocumentWindow::SaveAs()
{
    ui::FilePrompt prompt = workspace_.PromptFor(type_);
    prompt.title = "Save As";
    if (!Path().empty())
        prompt.start = Path();
    const auto path = ui::PromptSaveFile(this, prompt);
    if (path)
        SaveTo(*path);
    return path.has_value();
}

void DocumentWindow::SaveTo(const std::string& path)
{
    if (!write_)
        throw platform::Error("This kind of window cannot be saved.");
    write_(path);
    UpdateTitle();
    workspace_.Remember(*this);
}

void DocumentWindow::OfferSaving(std::function<void(const std::string&)> write)
{
    write_ = std::move(write);
    commands_.Add({.id = cmd::FileSave,
                   .text = "&Save",
                   .icon = "save",
                   .shortcut = QKeySequence::Save,
                   .hint = "Save the active document",
                   .run = [this] { Save(); }});
    commands_.Add({.id = cmd::FileSaveAs,
                   .text = "Save &As...",
                   .icon = "save-as",
                   .shortcut = QKeySequence("Ctrl+Shift+S"),
                   .hint = "Save the active document under another name",
                   .run = [this] { SaveAs(); }});
}

void DocumentWindow::closeEvent(QCloseEvent* event)
{
    event->setAccepted(workspace_.Release(*this));
}

} // namespace shopfloor::shell
