// The window that the queue shows while the transfer program is still sending a job.
#pragma once

#include <QDialog>

#include <chrono>
#include <functional>

class QLineEdit;

namespace shopfloor::sending {

class CTransferWaitDlg final : public QDialog {
    Q_OBJECT
public:
    CTransferWaitDlg(const std::string& jobPath, QWidget* owner);

    /// Shows the window and keeps the others alive while `running` holds, looking every
    /// `interval`. True when it no longer holds; false when the operator stopped waiting.
    bool WaitWhile(const std::function<bool()>& running,
                   std::chrono::milliseconds interval = std::chrono::milliseconds(250));

private:
    QLineEdit* path_;
    bool cancelled_ = false;
};

} // namespace shopfloor::sending
