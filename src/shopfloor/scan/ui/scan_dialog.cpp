#include "shopfloor/scan/ui/scan_dialog.h"

#include "graphics/rolls/status_codec.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/label.h"
#include "plotengine/device/plotter_device.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/scan/scan_names.h"
#include "shopfloor/scan/ui/document_dialog.h"
#include "shopfloor/scan/ui/real_time_view.h"
#include "shopfloor/scan/ui/scan_file_controls.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/shell/install_info.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/scanner.h"
#include "uistrings/scanning.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>

namespace shopfloor::scan {

/// The document's two flags, as two squares at the right of the status line.
class DocumentFlags final : public QWidget {
public:
    DocumentFlags()
    {
        setObjectName("documentFlags");
        setFixedSize(30, 12);
    }

    void Show(const std::optional<DocumentInfo>& document)
    {
        first_ = document && document->firstFlag;
        second_ = document && document->secondFlag;
        update();
    }
    [[nodiscard]] bool First() const { return first_; }
    [[nodiscard]] bool Second() const { return second_; }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor plain = palette().color(QPalette::Window);
        painter.fillRect(QRect(2, 1, 10, 10), first_ ? QColor(Qt::red) : plain);
        painter.fillRect(QRect(17, 1, 10, 10), second_ ? QColor(Qt::green) : plain);
    }

    bool first_ = false;
    bool second_ = false;
};

namespace {

namespace ui = platform::ui;
using platform::Answer;
using platform::Buttons;
using plotengine::ScanFormat;

constexpr int MostCounter = 9999;
constexpr auto PollTime = std::chrono::milliseconds(40);
constexpr std::string_view JobFileName = "SCAN.JOB";
constexpr std::string_view DocumentJobFileName = "PLOVIDOC.JOB";
constexpr std::string_view DocumentDataFileName = "PLOVIDOC.DAT";

std::chrono::milliseconds InstallMilliseconds(std::string_view name, int fallback)
{
    const std::optional<std::string> text = shell::ReadInstallInfo(name);
    const std::optional<int> value = text ? platform::ParseInteger(*text) : std::nullopt;
    return std::chrono::milliseconds(value.value_or(fallback));
}

/// The load program of the installation, when there is one.
std::optional<std::string> CpuTestProgram()
{
    for (const char* name : {"cputest.exe", "cputest"}) {
        const std::string path = platform::JoinPath(platform::ProgramFolder(), name);
        if (platform::FileExists(path))
            return path;
    }
    return std::nullopt;
}

QLabel* Field(const char* name, std::string_view tip)
{
    auto* label = new QLabel(ui::ToQt(msg::ScanValueUnknown.wording));
    label->setObjectName(name);
    label->setToolTip(ui::ToQt(tip));
    label->setMinimumWidth(90);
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
    state_ = new QLabel(ui::ToQt(msg::ScanRunEnded.wording));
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

bool CScanDialog::OpenFromQueue()
{
    auto* queueWindow = dynamic_cast<queues::QueueWindow*>(workspace_.Active());
    if (!queueWindow)
        return true;
    if (platform::Ask(msg::ScanIntoQueue, Buttons::OkCancel) != Answer::Ok)
        return false;
    const queues::Queue& queue = queueWindow->GetQueue();
    fromQueue_ = true;
    queueName_ = queue.Name();
    setWindowTitle(ui::ToQt(msg::ScanForQueue(queue.Name()).text));
    if (!queue.Folder().empty()) {
        try {
            // Locked from the start: the queue takes the job only once scanning has stopped.
            queueFolder_ = std::make_unique<jobfolders::NewJobFolder>(queue.Folder());
            folder_ = queueFolder_->Path();
        } catch (const platform::Error& error) {
            platform::Tell(error.GetMessage(), platform::Icon::Error);
            return false;
        }
    }
    return true;
}

bool CScanDialog::ChooseTarget()
{
    auto* jobWindow = dynamic_cast<jobs::JobWindow*>(workspace_.Active());
    if (jobWindow && !documentMode_->isChecked()) {
        const jobs::Job& job = jobWindow->GetJob();
        const std::string path = job.Path().empty() ? job.Title() : job.Path();
        if (platform::Ask(msg::ScanIntoThisJob(path), Buttons::YesNo) == Answer::Yes) {
            if (target_ != jobWindow)
                DropOwnJob();
            target_ = jobWindow;
            ownJob_ = false;
            if (!job.Path().empty())
                folder_ = platform::FolderOf(job.Path());
            if (!fromQueue_)
                setWindowTitle(ui::ToQt(msg::ScanIntoJob(path).text));
            return true;
        }
    }
    if (!ScanIntoFolderJob()) {
        openResult_ = NoTargetJob;
        return false;
    }
    return true;
}

bool CScanDialog::ScanIntoFolderJob()
{
    const std::string path =
        platform::JoinPath(folder_, documentMode_->isChecked() ? DocumentJobFileName : JobFileName);
    jobs::JobWindow* window = nullptr;
    bool own = false;
    try {
        platform::CreateFolders(platform::ResolvePath(folder_));
        if (auto* open = dynamic_cast<jobs::JobWindow*>(workspace_.Find(path)))
            window = open;
        else if (platform::FileExists(platform::ResolvePath(path)))
            // A job that is there already is scanned into, never saved over.
            window = dynamic_cast<jobs::JobWindow*>(workspace_.Open(path));
        if (!window) {
            jobs::JobFeature& feature = jobs::JobFeature::Of(workspace_);
            window = &feature.Show(std::make_unique<jobs::Job>(feature.Context()));
            own = true;
            try {
                window->GetJob().Save(path);
            } catch (...) {
                workspace_.Discard(*window);
                throw;
            }
        }
    } catch (const platform::Error&) {
        window = nullptr;
    }
    if (!window) {
        platform::Tell(msg::ScanNoTargetJob(folder_), platform::Icon::Error);
        return false;
    }
    if (target_ != window)
        DropOwnJob();
    target_ = window;
    ownJob_ = own;
    folder_ = platform::FolderOf(path);
    if (!fromQueue_)
        setWindowTitle(ui::ToQt(msg::ScanIntoJob(path).text));
    return true;
}

void CScanDialog::DropOwnJob()
{
    // Only the job that this dialog made, and only while nothing was scanned into it.
    if (target_ && ownJob_ && target_->GetJob().Drawings().empty()) {
        const std::string path = target_->GetJob().Path();
        workspace_.Discard(*target_);
        if (!path.empty())
            platform::RemoveFile(platform::ResolvePath(path));
    }
    target_ = nullptr;
    ownJob_ = false;
}

void CScanDialog::ChooseFolder()
{
    std::optional<std::string> chosen = PromptScanFolder(this, folder_);
    if (!chosen)
        return;
    DropOwnJob();
    folder_ = std::move(*chosen);
    ShowNextFileName();
    if (!ScanIntoFolderJob())
        return;
    ShowNextFileName();
}

int CScanDialog::Run()
{
    if (!target_)
        return openResult_;
    return exec();
}

void CScanDialog::PressScan()
{
    if (session_)
        RequestStop(true);
    else
        StartScanning();
}

void CScanDialog::StartScanning()
{
    if (!device_)
        return; // no scanner: nothing happens
    const std::chrono::milliseconds recheck = InstallMilliseconds("ScanRecheckTime", 500);
    const std::chrono::milliseconds loop = InstallMilliseconds("ScanLoopTime", 75);
    if (const auto load = shell::ReadInstallInfo("CPUTest"); load && !loadThread_) {
        loadThread_ = std::make_unique<CCPUTestThread>(
            std::chrono::milliseconds(platform::ParseInteger(*load).value_or(0)));
    }
    SaveSettings();

    if (documentMode_->isChecked()) {
        CDocumentDialog dialog(folder_, lastThird_, this);
        auto chosen = dialog.Run();
        if (!chosen) {
            StopHelpers();
            return;
        }
        document_ = chosen->first;
        lastThird_ = document_->third;
        DropOwnJob();
        folder_ = chosen->second;
        counter_->setValue(0);
        flags_->Show(document_);
        try {
            // Written whole: no text of an earlier document stays behind.
            platform::AtomicFileWriter data(
                platform::ResolvePath(platform::JoinPath(folder_, DocumentDataFileName)));
            data.Write(DocumentDataText(*document_));
            data.Commit();
        } catch (const platform::Error& error) {
            platform::Tell(error.GetMessage(), platform::Icon::Error);
        }
        justOpened_ = false;
    } else {
        document_.reset();
        flags_->Show(document_);
    }
    if (!justOpened_ || !target_) {
        if (fromQueue_ && !queueFolder_) {
            // The folder of the last session has gone to the queue: the next one gets its own.
            try {
                queueFolder_ =
                    std::make_unique<jobfolders::NewJobFolder>(platform::FolderOf(folder_));
                folder_ = queueFolder_->Path();
            } catch (const platform::Error& error) {
                platform::Tell(error.GetMessage(), platform::Icon::Error);
                return;
            }
            target_ = nullptr;
        }
        if (!(document_ ? ScanIntoFolderJob() : ChooseTarget()))
            return;
    }
    justOpened_ = false;
    ShowNextFileName();

    try {
        platform::CreateFolders(platform::ResolvePath(folder_));
    } catch (const platform::Error&) {
        return platform::Tell(msg::ScanFolderNotMade(folder_), platform::Icon::Error);
    }
    if (realTime_->isChecked()) {
        delete view_;
        view_ = new RealTimeView(*workspace_.viewport(), grey_->isChecked());
    }
    scan_->setText("&Stop");
    scan_->setIcon(QIcon(":/icons/stop"));
    state_->setText(ui::ToQt(msg::ScanStateScanning.wording));
    realTime_->setEnabled(false);
    grey_->setEnabled(false);
    for (std::size_t i = 0; i < std::size_t(ScanField::Ratio); ++i)
        fields_[i]->setText(ui::ToQt(msg::ScanValueUnknown.wording));

    shell::Station& station = workspace_.GetStation();
    accountedHeader_ = target_->GetJob().Header;
    const std::string jobName =
        target_->GetJob().Path().empty() ? ui::FromQt(target_->Title()) : target_->GetJob().Path();
    accounting_ = std::make_unique<logs::AccountingCollection>(
        station, *accountedHeader_, jobName, station.Values().Printer, records::Destination::Qyv);
    accounting_->AcctStartSet(1);

    if (const auto program = CpuTestProgram()) {
        try {
            cpuTest_.emplace(platform::Command{.program = *program});
        } catch (const platform::Error&) {
        }
    }

    SessionSetup setup{.device = device_,
                       .kind = device_->Level() == records::Destination::Marjel
                                   ? plotengine::ScannerKind::Copier
                                   : plotengine::ScannerKind::Halving,
                       .units = units_,
                       .choices = {.folder = folder_,
                                   .pattern = ui::FromQt(pattern_->currentText()),
                                   .format = Format(),
                                   .resolution = Resolution(),
                                   .tiled = tiled_->isChecked(),
                                   .realTimeView = realTime_->isChecked(),
                                   .ignoreAutoLength = station.Values().Scan.IgnoreAutoLength,
                                   .loopTime = loop,
                                   .recheckTime = recheck,
                                   .description = ScanDescription(document_ ? &*document_ : nullptr,
                                                                  platform::LocalNow())},
                       .papers = papers_,
                       .counter = counter_->value()};
    sessionSheets_ = 0;
    (void)progress_.Take();
    session_ = std::make_unique<ScanSession>(std::move(setup), progress_);
    poll_.start();
}

void CScanDialog::RequestStop(bool stopHelpers)
{
    if (stopHelpers)
        StopHelpers();
    if (session_)
        session_->RequestStop();
}

void CScanDialog::StopHelpers()
{
    if (cpuTest_) {
        cpuTest_->Terminate(std::chrono::milliseconds(500));
        cpuTest_.reset();
    }
    loadThread_.reset();
}

void CScanDialog::Poll()
{
    ScanUpdates updates = progress_.Take();
    for (std::size_t i = 0; i < updates.texts.size(); ++i) {
        if (updates.texts[i])
            fields_[i]->setText(ui::ToQt(*updates.texts[i]));
    }
    if (updates.ratio) {
        ratioBar_->setValue(std::clamp(*updates.ratio, 0, 100));
        ratioText_->setText(ui::ToQt(msg::ScanRatio(*updates.ratio).text));
    }
    if (view_) {
        for (const ViewRows& rows : updates.rows)
            view_->AddRows(rows);
    }
    for (int i = 0; i < updates.highBeeps + updates.lowBeeps; ++i)
        QApplication::beep();
    for (const ScannedFile& file : updates.scanned)
        TakeScannedFile(file);
    // Job windows stay open while a sheet is under way.
    if (progress_.TakingSheet() && !updates.ended) {
        if (!sheetUnderWay_)
            sheetUnderWay_.emplace(workspace_.GetStation().LongOperations());
    } else {
        sheetUnderWay_.reset();
    }
    if (updates.ended)
        FinishSession();
}

void CScanDialog::TakeScannedFile(const ScannedFile& file)
{
    ++sessionSheets_;
    ++sheetsScanned_;
    const int number = ScanNumberFromName(file.path, ui::FromQt(pattern_->currentText()));
    if (number >= 0)
        counter_->setValue(number);
    if (!target_ && !ScanIntoFolderJob())
        return; // the file stays in the folder, and the operator was told
    jobs::Job& job = target_->GetJob();
    records::Image* drawing = job.AddFileOnce(file.path);
    if (!drawing)
        return; // a rescan: the job has the file already, and the sheet was accounted
    target_->update();
    accounting_->AcctAddScannedSheet(*drawing, {.width = file.width,
                                                .height = file.rows,
                                                .fileSize = file.fileSize,
                                                .at400Dpi = Resolution() == 400,
                                                .compression = int(Format())});
}

void CScanDialog::FinishSession()
{
    poll_.stop();
    const bool stopped = session_->StopRequested();
    session_->Wait();
    counter_->setValue(session_->Counter());
    session_.reset();
    sheetUnderWay_.reset();
    status_->setText(ui::ToQt(stopped ? msg::ScanRunStopped.wording : msg::ScanRunFailed.wording));
    if (accounting_) {
        accounting_->AcctSetRecordType(logs::JobKind::Scan, 1, sessionSheets_);
        accounting_.reset();
    }
    delete view_;
    workspace_.SetStatusText(QString());
    ShowIdle();

    if (target_ && !target_->GetJob().Path().empty()) {
        jobs::Job& job = target_->GetJob();
        platform::ui::ReportingFailure([&] { job.Save(job.Path()); });
    }
    if (queueFolder_) {
        if (sessionSheets_ > 0) {
            // Saved and whole: now the queue may take it.
            platform::ui::ReportingFailure([&] { queueFolder_->Commit(); });
            target_ = nullptr;
            ownJob_ = false;
            queueFolder_.reset();
        } else {
            DropOwnJob();
            queueFolder_.reset();
        }
    }
}

void CScanDialog::ShowIdle()
{
    scan_->setText("&Scan");
    scan_->setIcon(QIcon(":/icons/scan"));
    state_->setText(ui::ToQt(msg::ScanRunEnded.wording));
    realTime_->setEnabled(true);
    grey_->setEnabled(realTime_->isChecked());
}

void CScanDialog::accept()
{
    if (session_)
        return RequestStop(true);
    SaveSettings();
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
