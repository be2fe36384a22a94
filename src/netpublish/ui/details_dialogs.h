// The details of the document being published: its sheet name, description and revision, and for
// a layered document the discipline of the target issue, which can be created here.
#pragma once

#include "netpublish/navigation_records.h"
#include "netpublish/qlns_navigate.h"
#include "platform/ui/form_dialog.h"

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace netpublish::ui {

/// The sheet name, description and revision of a small-format document.
class CDocDetailsDlg : public platform::ui::FormDialog {
    Q_OBJECT
public:
    CDocDetailsDlg(PublishContext& context, QLNSNavigate& navigator, QWidget* owner = nullptr);

    void SetContainerGuid(const Variant& guid) { containerGuid_ = guid; }
    void accept() override;

protected:
    /// Checks and stores the three texts in that order; false, with the user told, at the first
    /// one refused.
    bool StoreTexts();

    PublishContext& context_;
    QLNSNavigate& navigator_;
    Variant containerGuid_;
    QLineEdit* sheet_;
    QLineEdit* description_;
    QLineEdit* revision_;
};

/// The same for a layered document, with the discipline of the target issue. Run gives 1 for OK
/// and 2 for Cancel.
class CPublishDetailsDlg final : public CDocDetailsDlg {
    Q_OBJECT
public:
    CPublishDetailsDlg(PublishContext& context, QLNSNavigate& navigator,
                       platform::Ptr<qlnsclient::IQLNSSession2> session, QWidget* owner = nullptr);

    /// The container's disciplines as the navigator lists them; raises what the service raised.
    void SetDisciplines(const Variant& disciplines);
    int Run();
    void accept() override;

    const std::vector<std::string>& DisciplineNames() const { return names_; }

private:
    void OnNewDiscipline();

    platform::Ptr<qlnsclient::IQLNSSession2> session_;
    QComboBox* disciplines_;
    QPushButton* newDiscipline_;
    std::vector<std::string> names_;
    std::vector<std::string> guids_;
};

} // namespace netpublish::ui
