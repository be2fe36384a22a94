// Where the operator sends the job: into a queue, to a transfer method, or to a drive.
#pragma once

#include "shopfloor/sending/send_codes.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::sending {

class CSendJobDlg final : public QDialog {
    Q_OBJECT
public:
    CSendJobDlg(shell::Station& station, QWidget* owner);

    /// 20, 21, 23, 24 or 25 once Send was pressed; 2 after a cancel.
    [[nodiscard]] SendCode Code() const { return code_; }
    /// The queue of the station's list, the method of its table, the drive letter.
    [[nodiscard]] int QueueIndex() const { return queueIndex_; }
    [[nodiscard]] int MethodIndex() const { return methodIndex_; }
    [[nodiscard]] char DriveLetter() const { return drive_; }

private:
    enum Kind { QueueKind = 0, MethodKind = 1, DriveKind = 2 };

    void RebuildQueueList();
    void RebuildMethodList();
    void UpdateControls();
    void OnAddQueue();
    void OnNewMethod();
    void OnSend();
    void StoreSelection();

    shell::Station& station_;
    QButtonGroup* kinds_;
    QRadioButton* queueRadio_;
    QRadioButton* methodRadio_;
    QRadioButton* driveRadio_;
    QComboBox* queues_;
    QComboBox* methods_;
    QComboBox* drives_;
    QPushButton* addQueue_;
    QPushButton* newMethod_;
    QLabel* queueLabel_;
    QLabel* methodLabel_;
    QLabel* driveLabel_;
    QPushButton* send_;
    SendCode code_ = SendCode::Cancelled;
    int queueIndex_ = -1;
    int methodIndex_ = -1;
    char drive_ = 'C';
};

/// The letters whose drives the station has, C always among them.
[[nodiscard]] std::vector<char> SendDriveLetters();

/// The folder of a queue in the station's list: the queue file names it.
[[nodiscard]] std::string QueueFolderOf(const std::string& queuePath);

} // namespace shopfloor::sending
