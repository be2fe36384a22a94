#include "shopfloor/output/ui/folder_page.h"

#include "platform/ui/boxes.h"
#include "shopfloor/settings/profile.h"

#include <QCheckBox>
#include <QComboBox>

namespace shopfloor::output {

CFolderPage::CFolderPage(records::Image& copy, bool metric, bool folderInches)
    : FoldPage(ProgramProfile), copy_(copy), folderUnits_(folderInches ? Inches : Millimetres)
{
    setObjectName("folderPage");
    fold_ = copy.Fold;
    fold_.FoldUnits = folderUnits_;
    AddFoldChoices();
    NextColumn();
    AddPacketSize(metric);
    AddPresets();
    // Within the sheet every control stays usable, whatever the plotter reports.
    EnableWhen(margin_, [this] { return binding_->isChecked(); });
    Bind([this] { ShowFold(fold_); }, [this] { TakeValues(); });
}

void CFolderPage::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    if (std::exchange(opened_, true))
        return;
    platform::ui::ReportingFailure([this] {
        // The record that the page opened with, for whoever reads the profile next.
        presets_.Store(records::FoldPresets::Current, fold_);
        preset_->setCurrentIndex(presets_.Find(fold_).value_or(-1));
        NoteChange();
    });
}

void CFolderPage::Refresh()
{
    fold_ = copy_.Fold;
    fold_.FoldUnits = folderUnits_;
    ShowFold(fold_);
    preset_->setCurrentIndex(copy_.FoldPreset - 1);
    NoteChange();
}

void CFolderPage::TakeValues()
{
    fold_ = ShownFold();
    copy_.Fold = fold_;
    platform::ui::ReportingFailure([this] {
        const auto preset = presets_.Find(fold_);
        copy_.FoldPreset = preset ? *preset + 1 : 0;
    });
}

} // namespace shopfloor::output
