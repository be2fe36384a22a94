#include "netpublish/ui/choice_dialogs.h"

#include "netpublish/help.h"
#include "netpublish/html_file.h"
#include "netpublish/name_rules.h"
#include "netpublish/resources.h"
#include "netpublish/settings.h"
#include "netpublishl/netpublishl.h"
#include "platform/station.h"
#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>

namespace netpublish::ui {

namespace pui = platform::ui;

namespace {

/// The longest discipline name.
constexpr int LongestDisciplineName = 25;

/// The user name of a station that runs as the system's service account.
constexpr std::string_view ServiceAccount = "SYSTEM";

} // namespace

void Warn(QWidget* owner, const platform::Message& text, bool withIcon)
{
    (void)pui::ShowBox({.message = text,
                        .buttons = platform::Buttons::Ok,
                        .icon = withIcon ? platform::Icon::Warning : platform::Icon::None,
                        .caption = Text(netpubtext::Caption).text},
                       owner);
}

void ShowHelpTopic(QWidget* owner, std::uint32_t topic)
{
    if (platform::Failed(ShowHelpContext(HelpBook, topic, true)))
        Warn(owner, Text(netpubtext::NoHelpFile));
}

// The new discipline's name.

CDisciplineNameDlg::CDisciplineNameDlg(QWidget* owner)
    : FormDialog(Text(netpubtext::DisciplineNameCaption), owner)
{
    setObjectName("disciplineName");
    edit_ =
        Fields().AddText("name", "&Name:", pui::Unbound<std::string>({}), LongestDisciplineName);
    edit_->setFocus();
}

void CDisciplineNameDlg::accept()
{
    const QString typed = edit_->text();
    const std::string text = pui::FromQt(typed);
    const auto refuse = [&](const platform::Message& why) {
        Warn(this, why);
        edit_->setFocus();
    };
    if (typed.isEmpty())
        return refuse(Text(netpubtext::DisciplineNameEmpty));
    if (typed.size() > LongestDisciplineName)
        return refuse(Text(netpubtext::DisciplineNameTooLong));
    if (const NameCheck check = CheckServiceName(namekind::Discipline, text);
        check.code == NAME_E_CHARACTER)
        return refuse(Text(netpubtext::DisciplineNameCharacter, check.character));
    name_ = text;
    if (existing_ && std::ranges::find(*existing_, name_) != existing_->end())
        return refuse(Text(netpubtext::DisciplineNameExists, name_));
    FormDialog::accept();
}

// Where the navigation starts.

CNavigationOptionsDlg::CNavigationOptionsDlg(QWidget* owner)
    : FormDialog(Text(netpubtext::NavigationOptionsCaption), owner), group_(new QButtonGroup(this))
{
    setObjectName("navigationOptions");
    text_ = Fields().AddNote("text", {});
    const char* labels[] = {"Start at the &last issue used", "Start at the &top",
                            "Start at the drawing's &document"};
    const char* names[] = {"startLast", "startTop", "startFound"};
    for (int at = 0; at < 3; ++at) {
        radios_[at] = new QRadioButton(labels[at]);
        group_->addButton(radios_[at], at + 1);
        Fields().AddRow(names[at], {}, radios_[at]);
        radios_[at]->setObjectName(names[at]);
    }
    AddButton("help", "&Help", [this] { ShowHelpTopic(this, help::NavigationOptions); });
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this,
            [this] { ShowHelpTopic(this, help::NavigationOptions); });
}

int CNavigationOptionsDlg::Run()
{
    if (!lastLocation && !foundLocation)
        return StartTop;
    int initial = Settings().navigationRadio;
    if (initial == StartLast && !lastLocation)
        initial = StartFound;
    else if (initial == StartFound && !foundLocation)
        initial = StartLast;
    Fields().SetRowVisible(radios_[0], lastLocation);
    Fields().SetRowVisible(radios_[2], foundLocation);
    text_->setText(pui::ToQt(lastLocation && !foundLocation
                                 ? Text(netpubtext::StartLastHint).text
                                 : Text(netpubtext::StartChoiceHint).text));
    // A stored choice that is none of the three checks nothing: OK waits for one.
    group_->setExclusive(false);
    for (int at = 0; at < 3; ++at)
        radios_[at]->setChecked(initial == at + 1);
    group_->setExclusive(true);
    if (QAbstractButton* checked = group_->checkedButton())
        checked->setFocus();
    if (!FormDialog::Run())
        return Cancelled;
    return Settings().navigationRadio;
}

void CNavigationOptionsDlg::accept()
{
    for (int at = 0; at < 3; ++at) {
        if (radios_[at]->isChecked() && !radios_[at]->isHidden()) {
            Settings().navigationRadio = at + 1;
            FormDialog::accept();
            return;
        }
    }
}

// The form of publishing.

CPublishChoiceDlg::CPublishChoiceDlg(QWidget* owner)
    : FormDialog(Text(netpubtext::PublishChoiceCaption), owner)
{
    setObjectName("publishChoice");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The two pictures are the answers; only Cancel stays below them.
    buttons_->button(QDialogButtonBox::Ok)->hide();
    Fields().AddNote("text", pui::ToQt(Text(netpubtext::PublishChoiceText).text));
    const int side = fontMetrics().height() * 4;
    auto* pictures = new QWidget;
    auto* row = new QHBoxLayout(pictures);
    row->setContentsMargins({});
    const auto add = [&](const char* name, const char* text, const char* icon,
                         std::int32_t result) {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setText(text);
        button->setIcon(pui::LoadIcon(icon));
        button->setIconSize({side, side});
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        connect(button, &QToolButton::clicked, this, [this, result] {
            result_ = result;
            FormDialog::accept();
        });
        row->addWidget(button);
        return button;
    };
    QToolButton* first = add("layered", "&Drawing with its pages", "file-layered", LayeredDocument);
    add("smallFormat", "&Specification (PDF)", "file-pdf", SmallFormatDocument);
    Fields().AddRow("choices", {}, pictures);
    first->setFocus();
}

int CPublishChoiceDlg::Run()
{
    result_ = 0;
    return FormDialog::Run() ? 1 : 2;
}

// A notice.

CNoticeDlg::CNoticeDlg(const platform::Message& text, QWidget* owner)
    : FormDialog(Text(netpubtext::NoticeCaption), owner)
{
    setObjectName("notice");
    Fields().AddNote("text", pui::ToQt(text.text));
    delete buttons_->button(QDialogButtonBox::Cancel);
}

// No vault.

CNoVaultDlg::CNoVaultDlg(QWidget* owner) : FormDialog(Text(netpubtext::NoVaultCaption), owner)
{
    setObjectName("noVault");
    delete buttons_->button(QDialogButtonBox::Cancel);
    const bool serviceAccount = platform::UserName() == ServiceAccount;
    Fields().AddNote("text", pui::ToQt(serviceAccount ? Text(netpubtext::NoVaultServiceText).text
                                                      : Text(netpubtext::NoVaultText).text));
    if (!serviceAccount)
        AddButton("visitSite", "&Visit the web site", [this] { VisitSite(); });
}

void CNoVaultDlg::VisitSite()
{
    (void)OpenHtmlFile("https://" + DefaultServiceHost() + "/");
    done(0);
}

} // namespace netpublish::ui
