#include "netpublish/ui/login_dialogs.h"

#include "netpublish/help.h"
#include "netpublish/html_file.h"
#include "netpublish/publish_windows.h"
#include "netpublish/resources.h"
#include "netpublish/settings.h"
#include "netpublish/ui/choice_dialogs.h"
#include "netpublish/ui/windows.h"
#include "netpublishl/netpublishl.h"
#include "platform/station.h"
#include "platform/ui/boxes.h"
#include "platform/ui/label.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace netpublish::ui {
namespace {

namespace pui = platform::ui;

/// The user name of a station that runs as the system's service account, which has no desktop
/// to show a browser on.
constexpr std::string_view ServiceAccount = "SYSTEM";
constexpr std::string_view NewUserPage = "/Login/Login.asp?action=NewUser";

/// A Help button, and F1, for one topic of the help book.
void AddHelp(pui::DialogBase& dialog, std::uint32_t topic)
{
    dialog.AddButton("help", Text(netpubtext::HelpButton),
                     [&dialog, topic] { ShowHelpTopic(&dialog, topic); });
    auto* key = new QShortcut(QKeySequence::HelpContents, &dialog);
    QObject::connect(key, &QShortcut::activated, &dialog,
                     [&dialog, topic] { ShowHelpTopic(&dialog, topic); });
}

/// A window without an owner must not hide behind the host's: it stays on top, in the middle of
/// the screen.
void BringToTop(QDialog& dialog)
{
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = dialog.frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        dialog.move(place.topLeft());
    }
}

QComboBox* HistoryList(const std::vector<std::string>& entries, std::optional<std::size_t> selected,
                       const std::string& shown, int maxLength)
{
    auto* list = new QComboBox;
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->lineEdit()->setMaxLength(maxLength);
    for (const std::string& entry : entries)
        list->addItem(pui::ToQt(entry));
    list->setCurrentIndex(selected ? static_cast<int>(*selected) : -1);
    list->setEditText(pui::ToQt(shown));
    return list;
}

} // namespace

CNetPublishLoginDlg::CNetPublishLoginDlg(LoginForm& form, QWidget* owner)
    : FormDialog(Text(netpubtext::LoginCaption), owner), form_(form)
{
    setObjectName("login");
    const LoginEntry& entry = form.Entry();
    host_ = HistoryList(form.HostList(), form.SelectedHost(), entry.host,
                        static_cast<int>(LoginForm::LongestHost));
    user_ = HistoryList(form.UserList(), form.SelectedUser(), entry.user,
                        static_cast<int>(LoginForm::LongestUser));
    password_ = new QLineEdit(pui::ToQt(entry.password));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(static_cast<int>(LoginForm::LongestPassword));
    secure_ = new QCheckBox(pui::Label(Text(netpubtext::SecureConnectionLabel)));
    secure_->setChecked(entry.secureConnection);
    remember_ = new QCheckBox(pui::Label(Text(netpubtext::RememberPasswordLabel)));
    remember_->setChecked(entry.rememberPassword);

    pui::Form& fields = Fields();
    fields.AddRow("host", Text(netpubtext::HostLabel), host_);
    fields.AddRow("user", Text(netpubtext::UserLabel), user_);
    fields.AddRow("password", Text(netpubtext::PasswordLabel), password_);
    fields.AddRow("secure", {}, secure_);
    fields.AddRow("remember", {}, remember_);
    AddButton("register", Text(netpubtext::RegisterButton), [this] {
        form_.AcceptRegister(Typed());
        done(static_cast<int>(LoginAnswer::Register));
    });
    AddHelp(*this, help::Login);

    // Another user of the history brings that user's remembered password.
    connect(user_, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        form_.SelectUser(static_cast<std::size_t>(index));
        password_->setText(pui::ToQt(form_.Entry().password));
    });

    if (!owner)
        BringToTop(*this);
    password_->setFocus();
}

LoginAnswer CNetPublishLoginDlg::Show()
{
    (void)Run();
    switch (result()) {
    case Accepted: return LoginAnswer::Ok;
    case static_cast<int>(LoginAnswer::Register): return LoginAnswer::Register;
    default: return LoginAnswer::Cancel;
    }
}

void CNetPublishLoginDlg::accept()
{
    form_.Accept(Typed());
    FormDialog::accept();
}

LoginEntry CNetPublishLoginDlg::Typed() const
{
    return {.host = pui::FromQt(host_->currentText().trimmed()),
            .user = pui::FromQt(user_->currentText().trimmed()),
            .password = pui::FromQt(password_->text()),
            .secureConnection = secure_->isChecked(),
            .rememberPassword = remember_->isChecked()};
}

ConnectionHelpDlg::ConnectionHelpDlg(QWidget* owner) : FormDialog(Text(netpubtext::Caption), owner)
{
    setObjectName("connectionHelp");
    // Something to read: nothing to cancel.
    delete buttons_->button(QDialogButtonBox::Cancel);
    pui::Form& fields = Fields();
    fields.AddNote("reach", Text(netpubtext::ConnectionHelpReach));
    fields.AddNote("check", Text(netpubtext::ConnectionHelpCheck));
    fields.AddNote("proxy", Text(netpubtext::ConnectionHelpProxy));
    AddHelp(*this, help::ConnectionHelp);
}

std::string NewUserAddress()
{
    return "http://" + DefaultServiceHost() + std::string(NewUserPage);
}

RegisterNowDlg::RegisterNowDlg(QWidget* owner)
    : FormDialog(Text(netpubtext::RegisterNowCaption), owner)
{
    setObjectName("registerNow");
    Fields().AddNote("message", pui::ToQt(Text(netpubtext::RegisterNowMessage).text + " " +
                                          Text(netpubtext::RegisterNowMessageMore).text));
    // The default button opens the registration page; the service account has no browser.
    QPushButton* registerNow = buttons_->button(QDialogButtonBox::Ok);
    registerNow->setObjectName("registerNow");
    registerNow->setText(pui::Label(Text(netpubtext::RegisterNowButton)));
    registerNow->setIcon({});
    if (platform::UserName() == ServiceAccount) {
        registerNow->hide();
        registerNow->setEnabled(false);
    }
    AddButton("login", Text(netpubtext::NewUserLoginButton),
              [this] { done(static_cast<int>(RegisterAnswer::NewUserLogin)); });
    BringToTop(*this);
}

void RegisterNowDlg::accept()
{
    const std::string address = NewUserAddress();
    if (platform::Failed(OpenHtmlFile(address)))
        Warn(this, Text(netpubtext::RegistrationPageFailed, address));
    done(static_cast<int>(RegisterAnswer::Closed));
}

RegisterAnswer RegisterNowDlg::Show()
{
    (void)Run();
    switch (result()) {
    case static_cast<int>(RegisterAnswer::Closed): return RegisterAnswer::Closed;
    case static_cast<int>(RegisterAnswer::NewUserLogin): return RegisterAnswer::NewUserLogin;
    default: return RegisterAnswer::Cancel;
    }
}

LoginAnswer LoginDialogs::ShowLogin(LoginForm& form)
{
    // Nobody could answer: as if the user had cancelled.
    if (!pui::OperatorPresent())
        return LoginAnswer::Cancel;
    QWidget* owner = ModuleParentWindow() ? OwnerWidget(ModuleParentWindow()) : nullptr;
    CNetPublishLoginDlg dialog(form, owner);
    return dialog.Show();
}

RegisterAnswer LoginDialogs::ShowRegisterNow()
{
    if (!pui::OperatorPresent())
        return RegisterAnswer::Cancel;
    RegisterNowDlg dialog(OwnerWidget(ModuleParentWindow()));
    return dialog.Show();
}

void LoginDialogs::ShowConnectionHelp()
{
    if (!pui::OperatorPresent())
        return;
    ConnectionHelpDlg dialog(OwnerWidget(ModuleParentWindow()));
    (void)dialog.Run();
}

} // namespace netpublish::ui
