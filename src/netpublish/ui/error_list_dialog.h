// The error list: every record of a failure, its code and its description, one row each.
#pragma once

#include "netpublish/error_report.h"
#include "platform/ui/form_dialog.h"

#include <QPointer>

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

/// Shows each error list modally over the module's parent window, which the publishing object
/// sets; the front window while it has none. Installed with SetErrorListPresenter.
class ErrorListWindows final : public ErrorListPresenter {
public:
    void SetParent(QWidget* parent) { parent_ = parent; }
    void ShowErrorList(const ErrorList& errors) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace netpublish::ui
