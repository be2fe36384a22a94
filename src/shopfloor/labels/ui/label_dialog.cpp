#include "shopfloor/labels/ui/label_dialog.h"

#include "platform/paths.h"
#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"
#include "shopfloor/labels/label_file.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/station_prompts.h"
#include "uistrings/labels.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shopfloor::labels {
namespace {

namespace ui = platform::ui;

constexpr const char* DefaultName = "Label1.LBL";

/// The size that the operator sees is the one that is printed.
records::LABEL_INFO ForEditing(records::LABEL_INFO label)
{
    label.Font.Height = -(label.Size / 10);
    label.OwnSettings = true;
    return label;
}

} // namespace

std::optional<std::string> EditLabel(QWidget* owner, shell::Station& station,
                                     const std::string& name)
{
    CLabelPrintDlg dialog(station, name, owner);
    return dialog.Run() ? std::optional(dialog.FileName()) : std::nullopt;
}

CLabelPrintDlg::CLabelPrintDlg(shell::Station& station, const std::string& name, QWidget* owner)
    : Sheet("Label", owner, Style::OkCancel),
      station_(station),
      label_(ForEditing(NewLabel())),
      labelPage_(label_, station.Patterns(), station.LabelFields()),
      stampPage_(label_, shell::OperatorUnit(station))
{
    AddNameRow();
    AddPage(labelPage_);
    AddPage(stampPage_);
    // Both pages show the angle.
    const auto follow = [this](ui::Form& edited, ui::Form& other) {
        connect(&edited, &ui::Form::Changed, this, [this, &other] {
            changed_ = true;
            other.Load();
        });
    };
    follow(labelPage_, stampPage_);
    follow(stampPage_, labelPage_);

    name_->setText(ui::ToQt(name));
    if (!name.empty())
        ui::ReportingFailure([&] { LoadLabelFile(PathOf(name)); });
}

void CLabelPrintDlg::AddNameRow()
{
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel("Label fil&e:");
    name_ = new QLineEdit;
    name_->setObjectName("name");
    caption->setBuddy(name_);
    row->addWidget(caption);
    row->addWidget(name_, 1);

    const auto addButton = [&](const char* name, const char* text, auto action) {
        auto* button = new QPushButton(ui::LoadIcon(name), text);
        button->setObjectName(name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [action] { ui::ReportingFailure(action); });
        row->addWidget(button);
    };
    addButton("open", "&Open...", [this] { OnOpenLabel(); });
    addButton("save", "&Save", [this] { SaveLabel(); });
    static_cast<QBoxLayout*>(layout())->insertLayout(0, row);
}

std::string CLabelPrintDlg::FileName() const
{
    return ui::FromQt(name_->text().trimmed());
}

std::string CLabelPrintDlg::PathOf(const std::string& name) const
{
    return platform::AbsolutePath(LabelPath(name, station_.Values().Folders.Labels));
}

void CLabelPrintDlg::LoadLabelFile(const std::string& path)
{
    label_ = ForEditing(ReadLabelFile(path));
    name_->setText(ui::ToQt(path));
    labelPage_.Load();
    stampPage_.Load();
    changed_ = false;
    update();
}

void CLabelPrintDlg::SaveLabelFile(const std::string& path)
{
    WriteLabelFile(path, label_);
    name_->setText(ui::ToQt(path));
    station_.Recent(shell::RecentList::Stamps).Add(path);
    changed_ = false;
}

bool CLabelPrintDlg::SaveLabel()
{
    if (!Apply())
        return false;
    const std::string name = FileName();
    std::optional path = PathOf(name.empty() ? DefaultName : name);
    if (name.empty() || !CanOpenOrCreateFile(*path))
        path = ui::PromptSaveFile(this, {msg::SaveLabelTitle(), msg::LabelFilter(), *path, "LBL"});
    return path && ui::ReportingFailure([&] { SaveLabelFile(*path); });
}

bool CLabelPrintDlg::AskSaveChanges()
{
    if (!changed_)
        return true;
    const platform::Box question{msg::AskSaveLabel(FileName().empty() ? DefaultName : FileName()),
                                 platform::Buttons::YesNoCancel, platform::Icon::Question};
    const platform::Answer answer = ui::ShowBox(question, this);
    return answer == platform::Answer::Yes ? SaveLabel() : answer == platform::Answer::No;
}

void CLabelPrintDlg::OnOpenLabel()
{
    if (!AskSaveChanges())
        return;
    const ui::FilePrompt prompt{msg::OpenLabelTitle(), msg::LabelFilter(),
                                station_.Values().Folders.Labels};
    if (const auto path = ui::PromptOpenFile(this, prompt))
        LoadLabelFile(*path);
}

void CLabelPrintDlg::accept()
{
    if (SaveLabel())
        QDialog::accept();
}

void CLabelPrintDlg::reject()
{
    if (AskSaveChanges())
        QDialog::reject();
}

} // namespace shopfloor::labels
