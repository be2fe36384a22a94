#include "tools/gatewayprefs/ui/gateway_prefs_dialog.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "uistrings/gatewayprefs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace gatewayprefs {
namespace {

using prefhost::proxy::ProxyType;

constexpr int PortLength = 5;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Q(const platform::Message& text)
{
    return QString::fromStdString(text.text);
}

void Warn(const platform::Message& text, platform::Icon icon)
{
    platform::Show({.message = text,
                    .buttons = platform::Buttons::Ok,
                    .icon = icon,
                    .caption = msg::GatewayTitle().text});
}

} // namespace

std::string HelpFolder()
{
    return platform::Guarded(std::string(), [] {
        using platform::RegistryKey, platform::RegistryRoot;
        for (const char* key : {R"(Software\Wuq\WZX\Common\)", R"(Software\Quorrel)"})
            if (auto folder = RegistryKey(RegistryRoot::LocalMachine, key).ReadString("Common");
                folder && !folder->empty())
                return *folder;
        return std::string();
    });
}

GatewayPrefsDlg::GatewayPrefsDlg(QWidget* parent)
    : QDialog(parent),
      direct_(new QRadioButton("&Direct Connection (Don't use Proxy)")),
      system_(new QRadioButton("&Windows Proxy Configuration")),
      named_(new QRadioButton("U&se Proxy")),
      address_(new QLineEdit),
      port_(new QLineEdit),
      authentication_(new QCheckBox("Proxy Server &Requires Authentication")),
      user_(new QLineEdit),
      password_(new QLineEdit),
      confirmation_(new QLineEdit),
      domain_(new QLineEdit)
{
    setObjectName("GatewayPrefsDlg");
    setWindowTitle(Q(msg::GatewayTitle));
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    direct_->setObjectName("direct");
    system_->setObjectName("system");
    named_->setObjectName("named");
    address_->setObjectName("address");
    port_->setObjectName("port");
    port_->setMaxLength(PortLength);
    authentication_->setObjectName("requiresAuthentication");
    user_->setObjectName("user");
    password_->setObjectName("password");
    password_->setEchoMode(QLineEdit::Password);
    confirmation_->setObjectName("confirmation");
    confirmation_->setEchoMode(QLineEdit::Password);
    domain_->setObjectName("domain");

    auto* proxy = new QFormLayout;
    const auto row = [&](QFormLayout* form, const char* text, QLineEdit* edit) {
        auto* label = new QLabel(text);
        label->setBuddy(edit);
        form->addRow(label, edit);
        return label;
    };
    proxyControls_ = {address_, port_, authentication_, row(proxy, "&Address", address_),
                      row(proxy, "P&ort", port_)};
    proxy->addRow(authentication_);
    credentialControls_ = {user_,
                           password_,
                           confirmation_,
                           domain_,
                           row(proxy, "Proxy &User name", user_),
                           row(proxy, "Proxy &Password", password_),
                           row(proxy, "&Confirm", confirmation_),
                           row(proxy, "Do&main (if needed)", domain_)};

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Help)->setText("&Help");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    buttons->button(QDialogButtonBox::Help)->setObjectName("help");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(direct_);
    layout->addWidget(system_);
    layout->addWidget(named_);
    layout->addLayout(proxy);
    layout->addWidget(buttons);

    // Qt has no system menu: About is on the dialog's context menu.
    auto* about = new QAction(Q(msg::GatewayAbout), this);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(about, &QAction::triggered, this, &GatewayPrefsDlg::ShowAbout);
    connect(buttons, &QDialogButtonBox::accepted, this, &GatewayPrefsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GatewayPrefsDlg::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &GatewayPrefsDlg::ShowHelp);
    const auto choose = [this](QRadioButton* button, ProxyType type) {
        connect(button, &QRadioButton::clicked, this, [this, type] {
            form_.type = type;
            UpdateEnabling();
        });
    };
    choose(direct_, ProxyType::Direct);
    choose(system_, ProxyType::System);
    choose(named_, ProxyType::Named);
    connect(authentication_, &QCheckBox::clicked, this, [this](bool on) {
        form_.requiresAuthentication = on;
        UpdateEnabling();
    });

    form_ = LoadProxyForm();
    ShowForm();
}

void GatewayPrefsDlg::ShowForm()
{
    (form_.type == ProxyType::Direct   ? direct_
     : form_.type == ProxyType::System ? system_
                                       : named_)
        ->setChecked(true);
    address_->setText(Q(form_.address));
    port_->setText(Q(form_.port));
    authentication_->setChecked(form_.requiresAuthentication);
    user_->setText(Q(form_.user));
    password_->setText(Q(form_.password));
    confirmation_->setText(Q(form_.confirmation));
    domain_->setText(Q(form_.domain));
    UpdateEnabling();
}

void GatewayPrefsDlg::UpdateEnabling()
{
    const bool named = named_->isChecked();
    for (QWidget* control : proxyControls_)
        control->setEnabled(named);
    for (QWidget* control : credentialControls_)
        control->setEnabled(named && authentication_->isChecked());
}

void GatewayPrefsDlg::TakeFields()
{
    form_.type = direct_->isChecked()   ? ProxyType::Direct
                 : system_->isChecked() ? ProxyType::System
                                        : ProxyType::Named;
    form_.requiresAuthentication = authentication_->isChecked();
    form_.address = address_->text().toStdString();
    form_.port = port_->text().toStdString();
    form_.user = user_->text().toStdString();
    form_.password = password_->text().toStdString();
    form_.confirmation = confirmation_->text().toStdString();
    form_.domain = domain_->text().toStdString();
}

void GatewayPrefsDlg::accept()
{
    TakeFields();
    const SaveResult result = SaveProxyForm(form_);
    if (result.outcome == SaveOutcome::Refused) {
        password_->setText(Q(form_.password));
        confirmation_->setText(Q(form_.confirmation));
        return Warn(result.message, platform::Icon::Warning);
    }
    if (result.outcome == SaveOutcome::NotWritten)
        Warn(result.message, platform::Icon::Error);
    QDialog::accept();
}

void GatewayPrefsDlg::ShowHelp()
{
    const std::string folder = HelpFolder();
    const QString book =
        folder.empty() ? QString() : Q(platform::ResolvePath(platform::JoinPath(folder, HelpBook)));
    if (book.isEmpty() || !QFileInfo(book).isFile() ||
        !QDesktopServices::openUrl(QUrl::fromLocalFile(book)))
        Warn(msg::GatewayNoHelp, platform::Icon::Warning);
}

void GatewayPrefsDlg::ShowAbout()
{
    QMessageBox about(QMessageBox::NoIcon, Q(msg::GatewayTitle), Q(msg::GatewayTitle) + " 1.0",
                      QMessageBox::Ok, this);
    about.setIconPixmap(windowIcon().pixmap(32));
    about.exec();
}

} // namespace gatewayprefs
