// The scan dialog's sessions: from Scan to Stop, the sheets that come out go into the target job
// and the accounts, while the dialog shows what the scanner reports.
#include "shopfloor/scan/ui/scan_dialog.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/label.h"
#include "shopfloor/scan/scan_names.h"
#include "shopfloor/scan/ui/document_dialog.h"
#include "shopfloor/scan/ui/document_flags.h"
#include "shopfloor/scan/ui/real_time_view.h"
#include "shopfloor/shell/install_info.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/scanner.h"
#include "uistrings/scanning.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace shopfloor::scan {
namespace {

namespace ui = platform::ui;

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

} // namespace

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
    state_->setText(ui::ToQt(msg::ScanIdle.wording));
    realTime_->setEnabled(true);
    grey_->setEnabled(realTime_->isChecked());
}

} // namespace shopfloor::scan
