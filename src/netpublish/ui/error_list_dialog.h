// The error list: every record of a failure, its code and its description, one row each.
#pragma once

#include "netpublish/error_report.h"
#include "platform/ui/form_dialog.h"

class QTreeWidget;

namespace netpublish::ui {

class CErrorListDlg : public platform::ui::FormDialog {
    Q_OBJECT
public:
    CErrorListDlg(const ErrorList& errors, QWidget* owner = nullptr);

    /// Appends a row; true.
    bool AddError(HRESULT code, const std::string& description);

private:
    QTreeWidget* list_;
};

/// Shows each error list modally over the module's parent window, the window that a publishing
/// object was last given (its native window identifier); over the front window while there is
/// none. Installed with SetErrorListPresenter.
class ErrorListWindows final : public ErrorListPresenter {
public:
    void ShowErrorList(const ErrorList& errors) override;
};

} // namespace netpublish::ui
