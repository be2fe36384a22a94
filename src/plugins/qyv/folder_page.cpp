#include "plugins/qyv/folder_page.h"

#include "platform/ui/boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>

namespace plugins {

namespace ui = platform::ui;

CFolderPage::CFolderPage(records::PrinterOptions& options, const Plotter& plotter)
    : FoldPage(plotter.IsEarlier() ? "Marjel.ini" : "Qyv.ini"), plotter_(plotter)
{
    fold_ = options.Fold();
    fold_.FoldUnits = plotter.finisher.inches ? Inches : Millimetres;
    const QCheckBox* perDrawing =
        AddCheck("perDrawing", "Fold each drawing as the &job says", options.UseJobFoldSettings);
    AddFoldChoices();
    NextColumn();
    AddPacketSize(options.MetricUnits);
    AddPresets();
    Bind([this] { ShowFold(fold_); }, [this, &options] { options.SetFold(ShownFold()); });
    AddEnabling(perDrawing);
}

void CFolderPage::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    if (std::exchange(opened_, true))
        return;
    ui::ReportingFailure([this] {
        preset_->setCurrentIndex(presets_.Find(fold_).value_or(-1));
        presets_.Store(records::FoldPresets::Current, fold_);
    });
}

int CFolderPage::UnitsOfChosenPreset() const
{
    // The earlier plotter's folder has one measure of its own.
    return plotter_.IsEarlier() ? fold_.FoldUnits : FoldPage::UnitsOfChosenPreset();
}

void CFolderPage::AddEnabling(const QCheckBox* perDrawing)
{
    const graphics::Finisher& finisher = plotter_.finisher;
    for (QWidget* group : groups_)
        EnableWhen(group, [=] { return !perDrawing->isChecked() && finisher.folder != 0; });
    EnableWhen(margin_, [this] { return binding_->isChecked(); });
    option_->button(Punched)->setEnabled(finisher.secondDelivery != 0);
    option_->button(Reinforced)->setEnabled(finisher.thirdDelivery == 1);
    option_->button(FirstFoldOnly)->setEnabled(finisher.folder == 1);
    for (QAbstractButton* button : orientation_->buttons())
        button->setEnabled(!plotter_.IsEarlier());
}

} // namespace plugins
