// The window that shows what a send is waiting for: the transfer program that is still sending a
// job, or another station that does not answer. The other windows stay live meanwhile.
#pragma once

#include <QDialog>

#include <chrono>
#include <functional>

class QLineEdit;

namespace shopfloor::sending {

class CTransferWaitDlg final : public QDialog {
    Q_OBJECT
public:
    /// `note` says what is awaited; by default the transfer program.
    CTransferWaitDlg(const std::string& jobPath, QWidget* owner, const QString& note = {});

    /// Shows the window and keeps the others alive while `running` holds, looking every
    /// `interval`. True when it no longer holds; false when the operator stopped waiting.
    bool WaitWhile(const std::function<bool()>& running,
                   std::chrono::milliseconds interval = std::chrono::milliseconds(250));

private:
    QLineEdit* path_;
    bool cancelled_ = false;
};

} // namespace shopfloor::sending
