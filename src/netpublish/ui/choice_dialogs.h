// The small questions of publishing: a new discipline's name, where the navigation starts, a
// notice, and the note that the service lists no vault for the user.
#pragma once

#include "platform/message.h"
#include "platform/ui/form_dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace netpublish::ui {

/// A warning box with the module's caption over `owner`.
void Warn(QWidget* owner, const platform::Message& text, bool withIcon = true);

/// Opens a help topic of the module's book; a warning when it cannot be shown.
void ShowHelpTopic(QWidget* owner, std::uint32_t topic);

/// Asks for a new discipline's name: not empty, at most 25 characters, only characters that the
/// service takes, and none of the names that the container has already (case counts).
class CDisciplineNameDlg final : public platform::ui::FormDialog {
    Q_OBJECT
public:
    explicit CDisciplineNameDlg(QWidget* owner = nullptr);

    /// The names that the new one must differ from; held by reference.
    void SetExistingNames(const std::vector<std::string>& names) { existing_ = &names; }
    /// The accepted name, after OK.
    const std::string& Name() const { return name_; }

    void accept() override;

private:
    QLineEdit* edit_;
    const std::vector<std::string>* existing_ = nullptr;
    std::string name_;
};

/// Where the navigation starts: the last used container, the top, or the document found for the
/// drawing. Run gives 1, 2 or 3 (also stored as the settings' navigationRadio), 2 at once when
/// neither the last nor the found place can be offered, -2 for Cancel.
class CNavigationOptionsDlg final : public platform::ui::FormDialog {
    Q_OBJECT
public:
    static constexpr int StartLast = 1;
    static constexpr int StartTop = 2;
    static constexpr int StartFound = 3;
    static constexpr int Cancelled = -2;

    explicit CNavigationOptionsDlg(QWidget* owner = nullptr);

    bool lastLocation = true;
    bool foundLocation = false;
    /// The drawing's creating application; it changes nothing here.
    std::int32_t creationApp = 0;

    int Run();
    void accept() override;

private:
    QLabel* text_;
    QButtonGroup* group_;
    QRadioButton* radios_[3];
};

/// The form in which a document is published: as a layered document or as a small-format one.
/// Run gives 1 with the result set (0 for the first button, 1 for the second), or 2 for Cancel.
class CPublishChoiceDlg final : public platform::ui::FormDialog {
    Q_OBJECT
public:
    static constexpr std::int32_t LayeredDocument = 0;
    static constexpr std::int32_t SmallFormatDocument = 1;

    explicit CPublishChoiceDlg(QWidget* owner = nullptr);

    int Run();
    std::int32_t Result() const { return result_; }

private:
    std::int32_t result_ = 0;
};

/// One text, with OK.
class CNoticeDlg final : public platform::ui::FormDialog {
    Q_OBJECT
public:
    explicit CNoticeDlg(const platform::Message& text, QWidget* owner = nullptr);
};

/// The service lists no container for the user: what to do, and a button that opens the
/// service's web site. The user this station runs as when it is a service ("SYSTEM") cannot
/// use a browser, so it is only told to log in as another user.
class CNoVaultDlg final : public platform::ui::FormDialog {
    Q_OBJECT
public:
    explicit CNoVaultDlg(QWidget* owner = nullptr);

private:
    void VisitSite();
};

} // namespace netpublish::ui
