#include "shopfloor/scan/ui/scan_dialog.h"

#include "graphics/rolls/status_codec.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/label.h"
#include "plotengine/device/plotter_device.h"
#include "shopfloor/scan/scan_names.h"
#include "shopfloor/scan/ui/document_flags.h"
#include "shopfloor/scan/ui/real_time_view.h"
#include "shopfloor/scan/ui/scan_file_controls.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/scanner.h"
#include "uistrings/scanning.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>

namespace shopfloor::scan {
namespace {

namespace ui = platform::ui;
using plotengine::ScanFormat;

constexpr int MostCounter = 9999;
constexpr auto PollTime = std::chrono::milliseconds(40);

QLabel* Field(const char* name, std::string_view tip)
{
    auto* label = new QLabel(ui::ToQt(msg::ScanValueUnknown.wording));
    label->setObjectName(name);
    label->setToolTip(ui::ToQt(tip));
    return label;
}

} // namespace

CScanDialog::CScanDialog(shell::Workspace& workspace, QWidget* parent)
    : QDialog(parent), workspace_(workspace)
{
    setObjectName("scanDialog");
    setWindowTitle("Scan");

    scan_ = new QPushButton("&Scan");
    scan_->setObjectName("scanButton");
    scan_->setIcon(QIcon(":/icons/scan"));
    scan_->setToolTip(ui::ToQt(msg::TipScanButton.wording));
    scan_->setDefault(true);
    chooseFolder_ = new QPushButton("&Folder...");
    chooseFolder_->setObjectName("chooseFolder");
    chooseFolder_->setToolTip(ui::ToQt(msg::TipScanFolder.wording));
    pattern_ = NewPatternChoice();
    counter_ = new QSpinBox;
    counter_->setObjectName("counter");
    nextFile_ = NewNextFileLabel();
    nextFile_->setText("???");

    resolution_ = new QButtonGroup(this);
    auto* res200 = new QRadioButton("&200 dpi");
    res200->setObjectName("resolution200");
    res200->setToolTip(ui::ToQt(msg::TipScan200.wording));
    auto* res400 = new QRadioButton("&400 dpi");
    res400->setObjectName("resolution400");
    res400->setToolTip(ui::ToQt(msg::TipScan400.wording));
    resolution_->addButton(res200, 0);
    resolution_->addButton(res400, 1);

    format_ = new QButtonGroup(this);
    const struct {
        const char* text;
        const char* name;
        std::string_view tip;
    } formats[] = {{"&CALS", "formatCals", msg::TipScanCals.wording},
                   {"TIFF, &Group 4", "formatGroup4", msg::TipScanGroup4.wording},
                   {"TIFF, &Huffman", "formatHuffman", {}},
                   {"TIFF, &PackBits", "formatPackBits", {}},
                   {"TIFF, &uncompressed", "formatPlain", {}}};
    auto* formatBox = new QGroupBox("File format");
    auto* formatLayout = new QVBoxLayout(formatBox);
    for (int i = 0; i < 5; ++i) {
        auto* button = new QRadioButton(formats[i].text);
        button->setObjectName(formats[i].name);
        if (!formats[i].tip.empty())
            button->setToolTip(ui::ToQt(formats[i].tip));
        format_->addButton(button, i);
        formatLayout->addWidget(button);
    }

    realTime_ = new QCheckBox("&Real-time view");
    realTime_->setObjectName("realTimeView");
    realTime_->setToolTip(ui::ToQt(msg::TipRealTimeView.wording));
    grey_ = new QCheckBox("Gr&ey view");
    grey_->setObjectName("greyView");
    grey_->setToolTip(ui::ToQt(msg::TipGreyView.wording));
    tiled_ = new QCheckBox("&Tiled TIFF");
    tiled_->setObjectName("tiledTiff");
    tiled_->setToolTip(ui::ToQt(msg::TipTiledTiff.wording));
    documentMode_ = new QCheckBox("&Documents");
    documentMode_->setObjectName("documentMode");

    ratioBar_ = new QProgressBar;
    ratioBar_->setObjectName("ratio");
    ratioBar_->setRange(0, 100);
    ratioBar_->setValue(0);
    ratioBar_->setTextVisible(false);
    ratioBar_->setToolTip(ui::ToQt(msg::TipRatio.wording));
    ratioText_ = new QLabel(ui::ToQt(msg::ScanRatio(0).text));
    ratioText_->setObjectName("ratioText");
    status_ = new QLabel(ui::ToQt(msg::ScanReady.wording));
    status_->setObjectName("status");
    status_->setToolTip(ui::ToQt(msg::TipScanStatus.wording));
    flags_ = new DocumentFlags;
    state_ = new QLabel(ui::ToQt(msg::ScanIdle.wording));
    state_->setObjectName("state");

    fields_ = {Field("widthMode", msg::TipWidthMode.wording),
               Field("reportedWidth", msg::TipReportedWidth.wording),
               Field("length", msg::TipScannedLength.wording),
               Field("shownWidth", msg::TipShownWidth.wording),
               Field("sizeMode", msg::TipSizeMode.wording),
               Field("percentage", msg::TipPercentage.wording),
               Field("trim", msg::TipTrimLength.wording),
               Field("bytesWritten", msg::TipBytesWritten.wording),
               ratioText_,
               status_};
    fields_[std::size_t(ScanField::BytesWritten)]->setText(ui::ToQt(msg::ScanNoBytes.wording));

    // Layout: names on the left, choices on the right, what the scanner says below.
    auto* names = new QGridLayout;
    names->addWidget(new QLabel("File name &pattern:"), 0, 0);
    names->addWidget(pattern_, 0, 1);
    names->addWidget(new QLabel("&Counter:"), 1, 0);
    names->addWidget(counter_, 1, 1);
    names->addWidget(new QLabel("Next file:"), 2, 0);
    names->addWidget(nextFile_, 2, 1);
    names->addWidget(chooseFolder_, 3, 1, Qt::AlignLeft);
    static_cast<QLabel*>(names->itemAtPosition(0, 0)->widget())->setBuddy(pattern_);
    static_cast<QLabel*>(names->itemAtPosition(1, 0)->widget())->setBuddy(counter_);

    auto* resolutionBox = new QGroupBox("Resolution");
    auto* resolutionLayout = new QVBoxLayout(resolutionBox);
    resolutionLayout->addWidget(res200);
    resolutionLayout->addWidget(res400);
    auto* views = new QVBoxLayout;
    for (QWidget* check : {static_cast<QWidget*>(realTime_), static_cast<QWidget*>(grey_),
                           static_cast<QWidget*>(tiled_), static_cast<QWidget*>(documentMode_)})
        views->addWidget(check);
    views->addStretch();

    auto* choices = new QHBoxLayout;
    choices->addLayout(names, 2);
    choices->addWidget(resolutionBox);
    choices->addWidget(formatBox);
    choices->addLayout(views);

    auto* scanner = new QGridLayout;
    const char* captions[] = {"Measures length:", "Reported width:", "Length:", "Width:",
                              "Size mode:",       "Percentage:",     "Trim:",   "Written:"};
    for (int i = 0; i < 8; ++i) {
        scanner->addWidget(new QLabel(captions[i]), i / 4, (i % 4) * 2);
        scanner->addWidget(fields_[std::size_t(i)], i / 4, (i % 4) * 2 + 1);
    }
    auto* ratioRow = new QHBoxLayout;
    ratioRow->addWidget(ratioBar_, 1);
    ratioRow->addWidget(ratioText_);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(flags_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setToolTip(ui::ToQt(msg::TipScanClose.wording));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(scan_);
    bottom->addWidget(state_, 1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(scanner);
    layout->addLayout(ratioRow);
    layout->addLayout(statusRow);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, &CScanDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CScanDialog::reject);
    connect(scan_, &QPushButton::clicked, this, &CScanDialog::PressScan);
    connect(chooseFolder_, &QPushButton::clicked, this, &CScanDialog::ChooseFolder);
    connect(pattern_, &QComboBox::currentTextChanged, this, [this] { ShowNextFileName(); });
    connect(counter_, &QSpinBox::valueChanged, this, [this] { ShowNextFileName(); });
    connect(format_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == int(ScanFormat::Cals))
            tiled_->setChecked(false);
        ShowNextFileName();
    });
    connect(tiled_, &QCheckBox::toggled, this, [this](bool on) {
        if (on && Format() == ScanFormat::Cals)
            format_->button(int(ScanFormat::TiffGroup4))->setChecked(true);
        ShowNextFileName();
    });
    connect(resolution_, &QButtonGroup::idClicked, this, [this] { SaveSettings(); });
    connect(realTime_, &QCheckBox::toggled, grey_, &QWidget::setEnabled);
    for (const auto& [key, first] : {std::pair{"R", true}, std::pair{"S", false}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, first = first] {
            if (!document_)
                return;
            bool& flag = first ? document_->firstFlag : document_->secondFlag;
            flag = !flag;
            flags_->Show(document_);
        });
    }
    poll_.setInterval(PollTime);
    connect(&poll_, &QTimer::timeout, this, &CScanDialog::Poll);

    // What the scanner measures in.
    device_ = plotengine::PlotterDevice::Open();
    if (device_) {
        platform::Bytes rolls(graphics::FourRollStatusSize);
        if (device_->Control(graphics::PlotterControl::ReadStatus, rolls))
            units_ = ScannerUnits::FromRollAnswer(rolls);
    }
    shell::Station& station = workspace_.GetStation();
    documentMode_->setVisible(station.Values().General.PloviDocsInstalled);
    LoadControls();
    folder_ = station.Values().Folders.Scans;

    if (OpenFromQueue() && ChooseTarget()) {
        chooseFolder_->setEnabled(!fromQueue_);
        ShowNextFileName();
        papers_ = ReadPaperSizeTable();
    }
}

CScanDialog::~CScanDialog()
{
    session_.reset();
    StopHelpers();
    if (queueFolder_)
        DropOwnJob(); // nothing was scanned into the queue's folder, which goes too
}

void CScanDialog::LoadControls()
{
    shell::Station& station = workspace_.GetStation();
    ScanDefaults& scan = station.Values().Scan;
    LoadScanSettings(station.Tree(), scan);
    SaveScanSettings(station.Tree(), scan);
    counter_->setRange(0, MostCounter);
    counter_->setValue(0);
    resolution_->button(scan.Resolution == 200 ? 0 : 1)->setChecked(true);
    const int format = scan.FileFormat >= 0 && scan.FileFormat <= 4 ? scan.FileFormat : 1;
    format_->button(format)->setChecked(true);
    realTime_->setChecked(scan.RealTimeView);
    grey_->setChecked(scan.GreyScaleView);
    grey_->setEnabled(scan.RealTimeView);
    tiled_->setChecked(scan.UseTiledTiff && format != int(ScanFormat::Cals));
}

void CScanDialog::SaveSettings()
{
    shell::Station& station = workspace_.GetStation();
    ScanDefaults& scan = station.Values().Scan;
    scan.Resolution = Resolution();
    scan.FileFormat = int(Format());
    scan.RealTimeView = realTime_->isChecked();
    scan.GreyScaleView = grey_->isChecked();
    scan.UseTiledTiff = tiled_->isChecked();
    SaveScanSettings(station.Tree(), scan);
}

ScanFormat CScanDialog::Format() const
{
    return static_cast<ScanFormat>(std::max(0, format_->checkedId()));
}

int CScanDialog::Resolution() const
{
    return resolution_->checkedId() == 0 ? 200 : 400;
}

void CScanDialog::ShowNextFileName()
{
    // The sheet that comes next takes the counter's next number.
    const std::string pattern = ui::FromQt(pattern_->currentText());
    nextFile_->setText(ui::ToQt(DialogFileName(folder_, pattern, counter_->value() + 1, Format())));
}

int CScanDialog::Run()
{
    if (!target_)
        return openResult_;
    return exec();
}

void CScanDialog::accept()
{
    if (session_)
        return RequestStop(true);
    SaveSettings();
    workspace_.GetStation().Config().Keep();
    QDialog::accept();
}

void CScanDialog::reject()
{
    if (session_)
        return RequestStop(false);
    SaveSettings();
    QDialog::reject();
}

void CScanDialog::closeEvent(QCloseEvent* event)
{
    if (session_) {
        event->ignore();
        if (!progress_.TakingSheet())
            RequestStop(true);
        return;
    }
    StopHelpers();
    QDialog::closeEvent(event);
}

} // namespace shopfloor::scan
