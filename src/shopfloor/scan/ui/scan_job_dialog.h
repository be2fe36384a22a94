// Prepares a scan job for the print engine's scanner: the job's name and folder, the pattern and
// number of its files, and the files scanned already, which it moves into the job.
#pragma once

#include "jobfolders/job_folder.h"
#include "shopfloor/scan/scan_job.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace shopfloor::shell {
class Workspace;
}

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::scan {

class ScanToFile;

class CScanJobDialog final : public QDialog {
    Q_OBJECT
public:
    CScanJobDialog(shell::Workspace& workspace, ScanToFile& files, QWidget* parent = nullptr);
    ~CScanJobDialog() override;

    /// The job window that the engine now scans into; null when the operator cancelled.
    jobs::JobWindow* Run();

    /// The numbered folder of the queue that the job was made in: it stays locked until the scan
    /// job ends.
    [[nodiscard]] std::unique_ptr<jobfolders::NewJobFolder> TakeQueueFolder();

    void accept() override;

private:
    void ChooseTarget();
    void LoadJobValues();
    void ShowNextFileName();
    void OnNameEdited(const QString& name);
    void Browse();
    [[nodiscard]] std::string JobPath() const;
    [[nodiscard]] ScanJobValues Values() const;
    [[nodiscard]] bool MoveScannedFiles(jobs::JobWindow& window, ScanJobValues& values);

    shell::Workspace& workspace_;
    ScanToFile& files_;
    std::string root_;
    std::string lastName_;
    std::unique_ptr<jobfolders::NewJobFolder> queueFolder_;
    QPointer<jobs::JobWindow> target_;
    bool continuing_ = false;
    bool cancelledAtOpen_ = false;

    QLineEdit* name_;
    QLineEdit* folder_;
    QPushButton* browse_;
    QComboBox* pattern_;
    QSpinBox* number_;
    QLabel* nextFile_;
    QCheckBox* rename_;
};

} // namespace shopfloor::scan
