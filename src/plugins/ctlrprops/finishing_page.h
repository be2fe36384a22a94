// The pages for folding, strips, cutting and delivery.
#pragma once

#include "platform/ui/form.h"
#include "plugins/ctlrprops/deliveries.h"
#include "plugins/ctlrprops/fold_configuration.h"
#include "records/printer_options.h"

namespace plugins {

/// It shows the fold configuration that the options name, not the options' own finishing.
class Finishing : public platform::ui::Form {
public:
    Finishing(const records::PrinterOptions& options, const Equipment& equipment,
              std::string owner);

    /// For OK and Apply, shown or not. Values that were edited become configuration 0.
    void WriteTo(records::PrinterOptions& options);

private:
    void AddConfigurationRows();
    void AddFoldRows();
    void AddPacketRows();
    void AddStripRows();
    void AddCutRows();
    QWidget* AddThousandths(const char* name, const platform::ui::Label& label,
                            platform::ui::Bound<double> value, int minimum, int maximum);
    void EnableForOwnChoices(QWidget* control, const QCheckBox* master = nullptr);

    void Choose(int configuration);
    void OnEdit();
    /// Makes the switches agree with each other and with the equipment, and shows the result.
    void Settle(const FoldConfiguration& before);
    bool Folds() const;

    const Equipment& equipment_;
    FoldConfigurations configurations_;
    platform::ui::LengthUnit unit_;
    FoldConfiguration values_;
    bool printerDefaults_;
    bool edited_ = false;
    bool settling_ = true;

    QComboBox* configuration_ = nullptr;
    QPushButton* save_ = nullptr;
    QComboBox* delivery_ = nullptr;
};

/// Where sheets go when the drawings' own fold settings hold.
class FinishingDefault : public platform::ui::Form {
public:
    FinishingDefault(const Equipment& equipment, int& folded, int& flat);
};

} // namespace plugins
