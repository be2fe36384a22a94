// The windows of a login: the login dialog over a LoginForm, the offer to register with the
// service, and the note that the host cannot be reached.
#pragma once

#include "netpublish/login.h"
#include "platform/ui/form_dialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace netpublish::ui {

/// The login dialog. It shows what the form prepared and hands back what was typed: OK and the
/// register button end the dialog through the form's Accept and AcceptRegister.
class CNetPublishLoginDlg : public platform::ui::FormDialog {
    Q_OBJECT
public:
    CNetPublishLoginDlg(LoginForm& form, QWidget* owner);

    /// Runs the dialog modally; Cancel when nobody can answer it.
    LoginAnswer Show();

    void accept() override;

private:
    LoginEntry Typed() const;

    LoginForm& form_;
    QComboBox* host_;
    QComboBox* user_;
    QLineEdit* password_;
    QCheckBox* secure_;
    QCheckBox* remember_;
};

/// Says that the host cannot be reached, and what to check.
class ConnectionHelpDlg : public platform::ui::FormDialog {
    Q_OBJECT
public:
    explicit ConnectionHelpDlg(QWidget* owner);
};

/// Offers a user without an account the service's registration page, or the login.
class RegisterNowDlg : public platform::ui::FormDialog {
    Q_OBJECT
public:
    explicit RegisterNowDlg(QWidget* owner);

    RegisterAnswer Show();

    /// The default button: opens the service's registration page in the browser.
    void accept() override;
};

/// The service's page for new users, on the default service host.
std::string NewUserAddress();

/// The login windows, over the window that the host last gave web publishing.
class LoginDialogs final : public LoginWindows {
public:
    LoginAnswer ShowLogin(LoginForm& form) override;
    RegisterAnswer ShowRegisterNow() override;
    void ShowConnectionHelp() override;
};

} // namespace netpublish::ui
