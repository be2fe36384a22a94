// The page on which folding is chosen, by hand or from a preset.
#pragma once

#include "platform/ui/form.h"
#include "plugins/qyv/plotter.h"
#include "records/fold_presets.h"
#include "records/printer_options.h"

namespace plugins {

class CFolderPage : public platform::ui::Form {
public:
    CFolderPage(records::PrinterOptions& options, const Plotter& plotter);

    /// From 0; -1 for none.
    [[nodiscard]] int SelectedPreset() const;

private:
    void showEvent(QShowEvent* event) override;

    void AddFoldChoices();
    void AddPacketSize(bool metric);
    void AddPresets();
    void AddEnabling(const QCheckBox* perDrawing);
    void ApplyLimits();
    void ShowFold(const records::FoldSettings& fold);
    [[nodiscard]] records::FoldSettings ShownFold() const;
    [[nodiscard]] bool ShowsMillimetres() const;

    const Plotter& plotter_;
    records::FoldPresets presets_;
    /// What was last put into the controls, with the folder's own units.
    records::FoldSettings fold_;
    bool opened_ = false;

    std::vector<QWidget*> groups_;
    QButtonGroup* option_ = nullptr;
    QButtonGroup* method_ = nullptr;
    QButtonGroup* orientation_ = nullptr;
    QButtonGroup* units_ = nullptr;
    QCheckBox* binding_ = nullptr;
    platform::ui::LengthEdit* margin_ = nullptr;
    platform::ui::LengthEdit* width_ = nullptr;
    platform::ui::LengthEdit* height_ = nullptr;
    QComboBox* preset_ = nullptr;
};

} // namespace plugins
