// The scan dialog: the operator chooses folder, names, resolution, format and views, presses Scan,
// and feeds originals one after the other until Stop. Each sheet goes into a file, the file into a
// job, and the sheet into the accounts.
#pragma once

#include "jobfolders/job_folder.h"
#include "platform/process.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/logs/accounting_collection.h"
#include "shopfloor/scan/cpu_load.h"
#include "shopfloor/scan/document_mode.h"
#include "shopfloor/scan/scan_session.h"
#include "shopfloor/shell/long_operation.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::scan {

class RealTimeView;
class DocumentFlags;

class CScanDialog final : public QDialog {
    Q_OBJECT
public:
    /// What `Run` gives when there is no job to scan into.
    static constexpr int NoTargetJob = 3;

    CScanDialog(shell::Workspace& workspace, QWidget* parent = nullptr);
    ~CScanDialog() override;

    /// Shows the dialog until the operator closes it: `QDialog::Rejected`, or `NoTargetJob`.
    int Run();

    /// The job window that the sheets go into.
    [[nodiscard]] jobs::JobWindow* Target() const { return target_; }
    [[nodiscard]] const std::string& ScanFolder() const { return folder_; }
    [[nodiscard]] bool Scanning() const { return session_ != nullptr; }
    /// The sheets that came out of the sessions so far.
    [[nodiscard]] int SheetsScanned() const { return sheetsScanned_; }

    /// Scan while idle, Stop while scanning.
    void PressScan();

    void accept() override;
    void reject() override;

private:
    void LoadControls();
    void SaveSettings();
    [[nodiscard]] plotengine::ScanFormat Format() const;
    [[nodiscard]] int Resolution() const;
    void ShowNextFileName();

    [[nodiscard]] bool OpenFromQueue();
    [[nodiscard]] bool ChooseTarget();
    [[nodiscard]] bool ScanIntoFolderJob();
    void DropOwnJob();
    void ChooseFolder();

    void StartScanning();
    void RequestStop(bool stopHelpers);
    void StopHelpers();
    void Poll();
    void TakeScannedFile(const ScannedFile& file);
    void FinishSession();
    void ShowIdle();

    void closeEvent(QCloseEvent* event) override;

    shell::Workspace& workspace_;
    std::shared_ptr<plotengine::PlotterDevice> device_;
    ScannerUnits units_;
    std::vector<TablePaper> papers_;
    std::string folder_;
    std::unique_ptr<jobfolders::NewJobFolder> queueFolder_;
    std::string queueName_;
    bool fromQueue_ = false;
    QPointer<jobs::JobWindow> target_;
    bool ownJob_ = false;
    bool justOpened_ = true;
    int openResult_ = QDialog::Rejected;
    std::optional<DocumentInfo> document_;
    std::string lastThird_;

    ScanProgress progress_;
    std::unique_ptr<ScanSession> session_;
    QTimer poll_;
    std::optional<records::JobHeader> accountedHeader_;
    std::unique_ptr<logs::AccountingCollection> accounting_;
    std::optional<shell::LongOperation> sheetUnderWay_;
    std::unique_ptr<CCPUTestThread> loadThread_;
    std::optional<platform::Process> cpuTest_;
    QPointer<RealTimeView> view_;
    int sessionSheets_ = 0;
    int sheetsScanned_ = 0;

    QPushButton* scan_;
    QPushButton* chooseFolder_;
    QComboBox* pattern_;
    QSpinBox* counter_;
    QLabel* nextFile_;
    QButtonGroup* resolution_;
    QButtonGroup* format_;
    QCheckBox* realTime_;
    QCheckBox* grey_;
    QCheckBox* tiled_;
    QCheckBox* documentMode_;
    QProgressBar* ratioBar_;
    QLabel* ratioText_;
    QLabel* status_;
    DocumentFlags* flags_;
    std::array<QLabel*, ScanFieldCount> fields_{};
    QLabel* state_;
};

} // namespace shopfloor::scan
