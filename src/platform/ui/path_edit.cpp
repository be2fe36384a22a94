#include "platform/ui/path_edit.h"

#include "platform/ui/icons.h"
#include "uistrings/platform_ui.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace platform::ui {
namespace {

constexpr int ShownCharacters = 32;

} // namespace

PathEdit::PathEdit(PathKind kind, FilePrompt prompt, QWidget* parent)
    : QWidget(parent), kind_(kind), prompt_(std::move(prompt)), line_(new QLineEdit)
{
    const bool folder = kind == PathKind::Folder || kind == PathKind::FolderList;
    if (prompt_.title.isEmpty())
        prompt_.title = folder ? Label("Choose a Folder") : Label(msg::ChooseFile);
    if (prompt_.filter.isEmpty())
        prompt_.filter = Label(msg::AllFiles) + "|*.*|";

    auto* browse = new QToolButton;
    browse->setObjectName("browse");
    browse->setIcon(LoadIcon("open"));
    browse->setText("Browse...");
    browse->setToolTip(browse->text());
    line_->setMinimumWidth(fontMetrics().averageCharWidth() * ShownCharacters);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(line_);
    row->addWidget(browse);
    setFocusProxy(line_);

    connect(line_, &QLineEdit::textChanged, this, &PathEdit::Changed);
    connect(browse, &QToolButton::clicked, this, &PathEdit::Browse);
}

std::string PathEdit::Path() const
{
    return FromQt(line_->text());
}

void PathEdit::SetPath(const std::string& path)
{
    line_->setText(ToQt(path));
}

void PathEdit::Browse()
{
    FilePrompt prompt = prompt_;
    if (kind_ != PathKind::FolderList && !Path().empty())
        prompt.start = Path();

    const auto chosen = kind_ == PathKind::ExistingFile ? PromptOpenFile(this, prompt)
                        : kind_ == PathKind::NewFile    ? PromptSaveFile(this, prompt)
                                                        : PromptFolder(this, prompt);
    if (chosen)
        SetPath(kind_ == PathKind::FolderList ? Path() + ";" + *chosen : *chosen);
}

} // namespace platform::ui
