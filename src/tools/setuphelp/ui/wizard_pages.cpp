#include "tools/setuphelp/ui/wizard_pages.h"

#include "platform/ui/modal.h"
#include "tools/setuphelp/system_config.h"
#include "uistrings/setuphelp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace setuphelp {
namespace {

constexpr QSize PictureSize(120, 260);

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}
QString Q(const platform::Message& text)
{
    return QString::fromStdString(text.text);
}

/// The wizard's picture: a drawing sheet on a blue ground.
QPixmap WizardPicture()
{
    QPixmap picture(PictureSize);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, 0, PictureSize.height());
    ground.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
    ground.setColorAt(1, QColor(0x0A, 0x1E, 0x3C));
    painter.fillRect(picture.rect(), ground);
    const QRect sheet(18, 70, 84, 110);
    painter.fillRect(sheet.translated(4, 4), QColor(0, 0, 0, 90));
    painter.fillRect(sheet, Qt::white);
    painter.setPen(QPen(QColor(0x1F, 0x4E, 0x8C), 2));
    painter.drawRect(sheet.adjusted(8, 8, -8, -8));
    painter.drawLine(sheet.left() + 8, sheet.bottom() - 30, sheet.right() - 8, sheet.bottom() - 30);
    painter.drawEllipse(QPoint(sheet.center().x(), sheet.top() + 40), 16, 16);
    return picture;
}

/// A page of the wizard: on top, centred on the screen, with the focus.
class WizardPage final : public QDialog {
public:
    WizardPage(const platform::Message& caption, const char* name)
    {
        setObjectName(name);
        setWindowTitle(Q(caption));
        setWindowFlag(Qt::WindowStaysOnTopHint);
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        layout_ = new QVBoxLayout;
        auto* whole = new QHBoxLayout(this);
        whole->addLayout(layout_, 1);
    }

    void AddPicture()
    {
        auto* picture = new QLabel;
        picture->setObjectName("wizardPicture");
        picture->setPixmap(WizardPicture());
        static_cast<QHBoxLayout*>(QDialog::layout())->insertWidget(0, picture, 0, Qt::AlignTop);
    }

    QVBoxLayout* Body() const { return layout_; }

    /// A push button that ends the page with `code`.
    QPushButton* Ender(const platform::Message& text, const char* name, int code)
    {
        auto* button = new QPushButton(Q(text));
        button->setObjectName(name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
        return button;
    }

    /// Back, Next and Cancel in a row, or the two buttons of the last page.
    void AddNavigation(std::initializer_list<QPushButton*> buttons, QPushButton* preferred)
    {
        auto* row = new QHBoxLayout;
        row->addStretch();
        for (QPushButton* button : buttons)
            row->addWidget(button);
        preferred->setDefault(true);
        layout_->addStretch();
        layout_->addLayout(row);
    }

    /// Back, Next and Cancel in a row, ending the page with their codes; Next is the default.
    void AddBackNextCancel(int back, int next, int cancel)
    {
        QPushButton* forward = Ender(msg::SetupWizardNext, "next", next);
        AddNavigation({Ender(msg::SetupWizardBack, "back", back), forward,
                       Ender(msg::WizardCancel, "cancel", cancel)},
                      forward);
    }

    /// Ends with `cancel` for Escape and the window's close button, and at once when nobody could
    /// see the page.
    int Run(int cancel)
    {
        cancel_ = cancel;
        if (!platform::ui::OperatorPresent())
            return cancel;
        adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect place = rect();
            place.moveCenter(screen->geometry().center());
            move(place.topLeft());
        }
        show();
        raise();
        activateWindow();
        return exec();
    }

    void reject() override { done(cancel_); }

private:
    QVBoxLayout* layout_;
    int cancel_ = 0;
};

/// A framed folder that the user cannot edit, with its Browse button.
QPushButton* AddFolder(WizardPage& page, const platform::Message& title, const std::string& folder,
                       const char* name, int code)
{
    auto* group = new QGroupBox(Q(title));
    group->setObjectName(QString(name) + "Group");
    auto* row = new QHBoxLayout(group);
    auto* text = new QLabel(Q(folder));
    text->setObjectName(name);
    text->setFrameShape(QFrame::StyledPanel);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* browse =
        page.Ender(msg::WizardBrowse, (QString(name) + "Browse").toUtf8().constData(), code);
    row->addWidget(text, 1);
    row->addWidget(browse);
    page.Body()->addWidget(group);
    return browse;
}

void AddHeading(WizardPage& page, const platform::Message& text)
{
    auto* heading = new QLabel(Q(text));
    heading->setObjectName("heading");
    heading->setWordWrap(true);
    page.Body()->addWidget(heading);
}

QRadioButton* Radio(const platform::Message& text, const char* name, bool checked)
{
    auto* radio = new QRadioButton(Q(text));
    radio->setObjectName(name);
    radio->setChecked(checked);
    return radio;
}

} // namespace

int ShowFolderLocations(const std::array<std::string, 4>& folders, bool fixedCommonPath)
{
    enum { Next = 0, Cancel = 5, Back = 6 };
    WizardPage page(msg::WizardFolderLocations, "folderLocations");
    page.AddPicture();
    AddHeading(page, msg::WizardEnterFolders);
    AddFolder(page, msg::WizardMainFolder, folders[0], "installFolder", 1);
    AddFolder(page, msg::WizardFontFolder, folders[1], "fontFolder", 2);
    AddFolder(page, msg::WizardJuvFolder, folders[2], "juvFolder", 3);
    AddFolder(page, msg::WizardCommonPath(ProductName), folders[3], "commonPath", 4)
        ->setEnabled(!fixedCommonPath);
    page.AddBackNextCancel(Back, Next, Cancel);
    return page.Run(Cancel);
}

int ShowNetworkFolderLocations(const std::array<std::string, 2>& folders, bool fixedCommonPath)
{
    enum { Next = 0, Cancel = 5, Back = 6 };
    WizardPage page(msg::WizardFolderLocations, "networkFolderLocations");
    AddHeading(page, msg::WizardEnterFolders);
    AddFolder(page, msg::WizardJobProgramFolder, folders[0], "jobProgramFolder", 1);
    // The installer's script knows the second Browse button by 4.
    AddFolder(page, msg::WizardCommonPath(ProductName), folders[1], "commonPath", 4)
        ->setEnabled(!fixedCommonPath);
    page.AddBackNextCancel(Back, Next, Cancel);
    return page.Run(Cancel);
}

int ShowOtherInstallSettings(OtherSettings& settings, bool shortcutChoice)
{
    // This page numbers Back and Cancel otherwise than the folder pages.
    enum { Next = 0, Back = 1, Cancel = 2 };
    WizardPage page(msg::WizardOtherConfigurations, "otherSettings");
    AddHeading(page, msg::WizardOtherSettings);

    auto* units = new QGroupBox(Q(msg::WizardUnits));
    units->setObjectName("unitsGroup");
    QRadioButton* us = Radio(msg::WizardUsUnits, "usUnits", settings.units == 1);
    QRadioButton* metric = Radio(msg::WizardMetricUnits, "metricUnits", settings.units == 2);
    auto* unitRow = new QVBoxLayout(units);
    unitRow->addWidget(us);
    unitRow->addWidget(metric);
    page.Body()->addWidget(units);

    auto* shortcuts = new QGroupBox(Q(msg::WizardShortcutPlace));
    shortcuts->setObjectName("shortcutGroup");
    QRadioButton* personal =
        Radio(msg::WizardPersonalGroup, "personalGroup", settings.shortcutPlace == 1);
    QRadioButton* allUsers =
        Radio(msg::WizardAllUsersGroup, "allUsersGroup", settings.shortcutPlace == 2);
    auto* shortcutRow = new QVBoxLayout(shortcuts);
    shortcutRow->addWidget(personal);
    shortcutRow->addWidget(allUsers);
    shortcuts->setEnabled(shortcutChoice);
    page.Body()->addWidget(shortcuts);

    auto* folding = new QCheckBox(Q(msg::WizardFoldingColumn));
    folding->setObjectName("foldingColumn");
    folding->setChecked(settings.foldingColumn == 1);
    auto* desktop = new QCheckBox(Q(msg::WizardDesktopShortcut));
    desktop->setObjectName("desktopShortcut");
    desktop->setEnabled(settings.desktopShortcut == 1);
    page.Body()->addWidget(folding);
    page.Body()->addWidget(desktop);

    page.AddBackNextCancel(Back, Next, Cancel);
    const int code = page.Run(Cancel);
    if (code == Next) {
        if (us->isChecked() || metric->isChecked())
            settings.units = us->isChecked() ? 1 : 2;
        if (personal->isChecked() || allUsers->isChecked())
            settings.shortcutPlace = personal->isChecked() ? 1 : 2;
        // The driver choice has no controls left: the one passed in stands.
        settings.driver = settings.driver == 2 ? 2 : 1;
        settings.foldingColumn = folding->isChecked() ? 1 : 0;
        settings.desktopShortcut = desktop->isChecked() ? 1 : 0;
    }
    return code;
}

int ShowSystemConfig(const SystemFindings& findings)
{
    enum { Continue = 1, Exit = 2 };
    const std::string separator = msg::WizardFindingSeparator().text;
    const std::string product = findings.product;
    // The browser that the registry records, by its version class; on a station whose registry
    // records none, the hosted browser engine with its own version.
    std::string browserFinding;
    std::string browserRequirement;
    if (const std::optional<BrowserVersionClass> registered = RegisteredBrowserClass()) {
        const std::string name = "Microsoft Internet Explorer" + registered->name;
        browserFinding =
            (registered->installed ? msg::WizardInstalled(name) : msg::WizardNotInstalled(name))
                .text;
        browserRequirement = msg::WizardBrowserRequires(product, "5.5").text;
    } else {
        const BrowserEngine browser = FindBrowserEngine();
        browserFinding = (browser.installed
                              ? msg::WizardInstalled("Qt WebEngine" + (browser.version.empty()
                                                                           ? std::string()
                                                                           : " " + browser.version))
                              : msg::WizardNotInstalled("Qt WebEngine"))
                             .text;
        browserRequirement = msg::WizardBrowserRequires(product, "6.4").text;
    }
    const std::string lineBreak = "\r\n";
    const std::pair<std::string, std::string> sections[] = {
        {msg::WizardOperatingSystem().text + separator +
             OperatingSystemName(findings.operatingSystem, findings.servicePack) + ".",
         msg::WizardRequiresSystem(product + findings.productSuffix,
                                   "Windows 2000 " + msg::WizardServicePack(2).text +
                                       ", Windows XP")
             .text},
        {msg::WizardTotalMemory().text + separator +
             msg::WizardMegabytes(MemoryMegabytes(findings.memoryKilobytes)).text + ".",
         msg::WizardServerRequires(product).text + " " + msg::WizardMegabytes(128).text + "."},
        {(findings.ftpMissing ? msg::WizardNotInstalled("FTP") : msg::WizardInstalled("FTP")).text,
         msg::WizardScanningRequires("Plovi Desk KLV Server", "FTP").text},
        {browserFinding, browserRequirement},
        {msg::WizardFreeSpace().text + lineBreak + msg::WizardRemoteRequires(product).text + " " +
             msg::WizardMegabytes(60).text + "." + lineBreak +
             msg::WizardServerRequires(product).text + " " + msg::WizardMegabytes(100).text + "." +
             lineBreak,
         DriveLines()},
    };
    WizardPage page(msg::WizardSystemConfiguration, "systemConfig");
    auto* heading = new QLabel(Q(msg::WizardDetermined));
    heading->setObjectName("heading");
    heading->setAlignment(Qt::AlignCenter);
    page.Body()->addWidget(heading);
    int index = 0;
    for (const auto& [finding, requirement] : sections) {
        auto* label = new QLabel(Q(finding).replace("\r\n", "\n"));
        label->setObjectName(QString("finding%1").arg(index));
        auto* field = new QPlainTextEdit(Q(requirement).replace("\r\n", "\n"));
        field->setObjectName(QString("requirement%1").arg(index++));
        field->setReadOnly(true);
        field->setMaximumHeight(field->fontMetrics().lineSpacing() * 4);
        page.Body()->addWidget(label);
        page.Body()->addWidget(field);
    }
    QPushButton* next = page.Ender(msg::WizardContinue, "continue", Continue);
    page.AddNavigation({next, page.Ender(msg::WizardExit, "exit", Exit)}, next);
    return page.Run(Exit);
}

} // namespace setuphelp
