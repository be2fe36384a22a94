// Scanning in the main program: the frame's scan command, which opens the scan dialog for a
// scanner that the main program drives itself and the scan-job dialog for one that the print
// engine drives, and ends a scan job that is under way.
#pragma once

#include "jobfolders/job_folder.h"
#include "plotengine/queue/set_printing.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/scan/scan_to_file.h"

#include <QObject>
#include <QPointer>

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::scan {

class ScanFeature final : public QObject {
    Q_OBJECT
public:
    /// The workspace's one, which the first call installs.
    static ScanFeature& Of(shell::Workspace& workspace);

    ScanToFile& Files() { return files_; }
    /// The job window of the scan job under way, or null.
    [[nodiscard]] jobs::JobWindow* ScanJob() const { return scanJob_; }
    /// The scan job window's title: its file, and the next file that it waits for.
    [[nodiscard]] std::string ScanJobTitle(const jobs::JobWindow& window) const;

    /// Ends the scan job under way, and points the engine back at the plain scan folder.
    void SendScanUpdate();

private:
    explicit ScanFeature(shell::Workspace& workspace);

    void AddCommand(bool scanJobRunning);
    void PublishDrawing();
    void OnScan();
    void RunScanDialog();
    void RunScanJobDialog();

    shell::Workspace& workspace_;
    plotengine::CSetPrinting queue_;
    ScanToFile files_;
    QPointer<jobs::JobWindow> scanJob_;
    /// The queue's folder that the scan job fills: locked until the scan job ends.
    std::unique_ptr<jobfolders::NewJobFolder> queueFolder_;
    bool scanning_ = false;
};

} // namespace shopfloor::scan
