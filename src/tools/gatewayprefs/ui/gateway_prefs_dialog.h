// The proxy settings dialog: no proxy, the desktop's proxy configuration, or a named proxy with
// optional authentication.
#pragma once

#include "tools/gatewayprefs/proxy_form.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace gatewayprefs {

class GatewayPrefsDlg final : public QDialog {
    Q_OBJECT

public:
    explicit GatewayPrefsDlg(QWidget* parent = nullptr);

    const ProxyForm& Form() const { return form_; }

    void accept() override;

private:
    void ShowForm();
    void TakeFields();
    void UpdateEnabling();
    void ShowHelp();
    void ShowAbout();

    ProxyForm form_;
    QRadioButton* direct_;
    QRadioButton* system_;
    QRadioButton* named_;
    QLineEdit* address_;
    QLineEdit* port_;
    QCheckBox* authentication_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* confirmation_;
    QLineEdit* domain_;
    QList<QWidget*> proxyControls_;
    QList<QWidget*> credentialControls_;
};

/// The installation folder that holds the help book, from the station's settings; empty when
/// none is set.
[[nodiscard]] std::string HelpFolder();
inline constexpr const char* HelpBook = "RZM Driver for Windows.chm";

} // namespace gatewayprefs
