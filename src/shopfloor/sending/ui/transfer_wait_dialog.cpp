#include "shopfloor/sending/ui/transfer_wait_dialog.h"

#include "platform/ui/label.h"
#include "platform/ui/modal.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace shopfloor::sending {

CTransferWaitDlg::CTransferWaitDlg(const std::string& jobPath, QWidget* owner, const QString& note)
    : QDialog(owner)
{
    setObjectName("transferWaitDialog");
    setWindowTitle("Waiting for the Transfer");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(note.isEmpty() ? QString("The transfer program is still sending. This "
                                                      "job goes when it has ended:")
                                            : note,
                             this);
    label->setObjectName("note");
    label->setWordWrap(true);
    path_ = new QLineEdit(platform::ui::ToQt(jobPath), this);
    path_->setObjectName("jobPath");
    path_->setReadOnly(true);
    label->setBuddy(path_);
    layout->addWidget(label);
    layout->addWidget(path_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    buttons->button(QDialogButtonBox::Cancel)->setText("&Stop Waiting");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        cancelled_ = true;
        hide();
    });
}

bool CTransferWaitDlg::WaitWhile(const std::function<bool()>& running,
                                 std::chrono::milliseconds interval)
{
    if (!running())
        return true;
    if (platform::ui::OperatorPresent())
        show();
    while (!cancelled_ && running()) {
        QElapsedTimer slept;
        slept.start();
        while (!cancelled_ && slept.elapsed() < interval.count()) {
            platform::ui::PumpWaitingMessages();
            QThread::msleep(10);
        }
    }
    hide();
    return !cancelled_;
}

} // namespace shopfloor::sending
