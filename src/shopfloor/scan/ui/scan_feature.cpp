#include "shopfloor/scan/ui/scan_feature.h"

#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/ui/boxes.h"
#include "platform/ui/label.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/scan/ui/scan_dialog.h"
#include "shopfloor/scan/ui/scan_job_dialog.h"
#include "shopfloor/shell/command_ids.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/scanning.h"

namespace shopfloor::scan {
namespace {

/// The outputs that let a station scan without a scanner of its own.
constexpr auto ScanningOutputs = records::Destination::AnyRasterFile;

} // namespace

ScanFeature& ScanFeature::Of(shell::Workspace& workspace)
{
    auto* feature = workspace.findChild<ScanFeature*>({}, Qt::FindDirectChildrenOnly);
    return feature ? *feature : *new ScanFeature(workspace);
}

ScanFeature::ScanFeature(shell::Workspace& workspace)
    : QObject(&workspace),
      workspace_(workspace),
      files_([this](const records::STF_UPDATE& update) { return queue_.STFUpdate(update); })
{
    AddCommand(false);
    workspace_.Commands().Add({.id = cmd::PublishDrawing,
                               .text = "&Publish the Name to the Scanner",
                               .hint = "Tells the scanner the file of this drawing",
                               .run = [this] { PublishDrawing(); },
                               .enabled =
                                   [this] {
                                       return scanJob_ && scanJob_->GetJob().Current() &&
                                              !files_.Last().NextFileName.empty();
                                   }});
    jobs::JobFeature& jobs = jobs::JobFeature::Of(workspace);
    jobs.ScannedFileArrived = [this](jobs::JobWindow& window, const std::string& path) {
        if (&window == scanJob_)
            files_.AdvanceScanFileName(window.GetJob().Path(), path);
    };
    jobs.ScanJobTitle = [this](const jobs::JobWindow& window) -> std::string {
        return &window == scanJob_ ? ScanJobTitle(window) : std::string();
    };
}

void ScanFeature::AddCommand(bool scanJobRunning)
{
    workspace_.Commands().Add(
        {.id = cmd::Scan,
         // The command is labelled as the accounts name a scan.
         .text = platform::ui::ToQt(scanJobRunning ? msg::EndScanJobText.wording
                                                   : msg::JobTypeScan.wording),
         .icon = "scan",
         .hint = "Scan originals into files and a job",
         .run = [this] { OnScan(); }});
}

std::string ScanFeature::ScanJobTitle(const jobs::JobWindow& window) const
{
    return platform::FileNameOf(window.GetJob().Path()) + " - " +
           std::string(msg::ScanJobWindowTitle.wording) + " " +
           platform::FileNameOf(files_.Last().NextFileName);
}

void ScanFeature::PublishDrawing()
{
    if (!scanJob_ || !scanJob_->GetJob().Current())
        return;
    records::STF_UPDATE update = files_.Last();
    update.NextFileName = scanJob_->GetJob().Current()->FileName;
    if (!files_.Send(update))
        platform::Tell(msg::ScanUpdateNotSent, platform::Icon::Error);
    scanJob_->UpdateTitle();
}

void ScanFeature::OnScan()
{
    const shell::Station& station = workspace_.GetStation();
    const shell::DeviceProbe& device = station.GetOutputs().Device();
    if (!device.open && !HasAny(station.GetOutputs().Installed(), ScanningOutputs))
        return platform::Tell(msg::NoScanner);
    if (scanning_)
        return platform::Tell(msg::ScanAlreadyRunning);
    if (scanJob_)
        return SendScanUpdate();
    if (device.interfaceKind == records::Destination::Qyv)
        RunScanDialog();
    else
        RunScanJobDialog();
}

void ScanFeature::RunScanDialog()
{
    scanning_ = true;
    CScanDialog dialog(workspace_, &workspace_);
    dialog.Run();
    scanning_ = false;
}

void ScanFeature::RunScanJobDialog()
{
    CScanJobDialog dialog(workspace_, files_, &workspace_);
    if (jobs::JobWindow* window = dialog.Run()) {
        scanJob_ = window;
        queueFolder_ = dialog.TakeQueueFolder();
        AddCommand(true);
        window->UpdateTitle();
    }
}

void ScanFeature::SendScanUpdate()
{
    if (jobs::JobWindow* window = std::exchange(scanJob_, nullptr)) {
        window->UpdateTitle();
        jobs::Job& job = window->GetJob();
        if (!job.Path().empty())
            platform::ui::ReportingFailure([&] { job.Save(job.Path()); });
    }
    AddCommand(false);
    files_.SendPlainFolder(workspace_.GetStation().Values().Folders.Scans);
    if (auto folder = std::move(queueFolder_))
        platform::ui::ReportingFailure([&] { folder->Commit(); });
}

} // namespace shopfloor::scan
