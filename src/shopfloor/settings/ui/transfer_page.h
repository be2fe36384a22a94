// The transfer methods with which jobs are sent elsewhere. Unlike the other pages, each change is
// stored at once, and stays when the sheet is cancelled.
#pragma once

#include "platform/ui/form.h"
#include "shopfloor/settings/configuration.h"

class QListWidget;
class QPushButton;

namespace shopfloor {

class CConfigPropertyPageTerminal final : public platform::ui::Form {
    Q_OBJECT
public:
    explicit CConfigPropertyPageTerminal(Configuration& configuration);

private:
    void FillList();
    void OnSelChange();
    void OnAdd();
    void OnEdit();
    void OnDelete();

    Configuration& configuration_;
    QListWidget* list_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
};

} // namespace shopfloor
