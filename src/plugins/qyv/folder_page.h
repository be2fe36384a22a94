// The page on which folding is chosen, by hand or from a preset.
#pragma once

#include "plugins/qyv/plotter.h"
#include "plugins/sheets/fold_page.h"
#include "records/printer_options.h"

namespace plugins {

class CFolderPage : public FoldPage {
public:
    CFolderPage(records::PrinterOptions& options, const Plotter& plotter);

private:
    void showEvent(QShowEvent* event) override;
    [[nodiscard]] int UnitsOfChosenPreset() const override;

    void AddEnabling(const QCheckBox* perDrawing);

    const Plotter& plotter_;
    bool opened_ = false;
};

} // namespace plugins
