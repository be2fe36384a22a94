#include "shopfloor/sending/ui/send_dialog.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/label.h"
#include "shopfloor/settings/queue_list.h"
#include "shopfloor/settings/transfer_methods.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/station_prompts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace shopfloor::sending {
namespace {

namespace ui = platform::ui;

const std::string LastSendKey = "GENERAL/SETTINGS/LASTSENDJOB";
const KeyDefinition LastSendDefinition = {"INT | <EMPTY> | VIEW_NEVER | 0"};

QString MethodText(const TransferMethod& method)
{
    return ui::ToQt(method.Script.empty() ? method.Name : method.Name + " - " + method.Script);
}

} // namespace

std::vector<char> SendDriveLetters()
{
    std::vector<char> letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (platform::FolderExists(platform::DriveFolder(letter)))
            letters.push_back(letter);
    }
    return letters;
}

std::string QueueFolderOf(const std::string& queuePath)
{
    return platform::FolderExists(queuePath) ? queuePath : platform::FolderOf(queuePath);
}

CSendJobDlg::CSendJobDlg(shell::Station& station, QWidget* owner)
    : QDialog(owner), station_(station), kinds_(new QButtonGroup(this))
{
    setWindowTitle("Send Job");
    setObjectName("sendJobDialog");
    auto* grid = new QGridLayout(this);
    const auto radio = [&](const char* name, const char* text, int kind) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(name);
        kinds_->addButton(button, kind);
        return button;
    };
    const auto combo = [&](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setMinimumContentsLength(40);
        return box;
    };
    const auto button = [&](const char* name, const char* text) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(name);
        made->setAutoDefault(false);
        return made;
    };
    const auto label = [&](const char* name, const char* text, QWidget* buddy) {
        auto* made = new QLabel(text, this);
        made->setObjectName(name);
        made->setBuddy(buddy);
        return made;
    };

    queueRadio_ = radio("queueKind", "Into a &queue", QueueKind);
    methodRadio_ = radio("methodKind", "By a &transfer method", MethodKind);
    driveRadio_ = radio("driveKind", "To a &drive", DriveKind);
    queues_ = combo("queues");
    methods_ = combo("methods");
    drives_ = combo("drives");
    queueLabel_ = label("queueLabel", "Q&ueue:", queues_);
    methodLabel_ = label("methodLabel", "&Method:", methods_);
    driveLabel_ = label("driveLabel", "D&rive:", drives_);
    addQueue_ = button("addQueue", "&Add Queue...");
    newMethod_ = button("newMethod", "&New Method...");

    grid->addWidget(queueRadio_, 0, 0, 1, 3);
    grid->addWidget(queueLabel_, 1, 0);
    grid->addWidget(queues_, 1, 1);
    grid->addWidget(addQueue_, 1, 2);
    grid->addWidget(methodRadio_, 2, 0, 1, 3);
    grid->addWidget(methodLabel_, 3, 0);
    grid->addWidget(methods_, 3, 1);
    grid->addWidget(newMethod_, 3, 2);
    grid->addWidget(driveRadio_, 4, 0, 1, 3);
    grid->addWidget(driveLabel_, 5, 0);
    grid->addWidget(drives_, 5, 1);

    auto* buttons = new QDialogButtonBox(this);
    send_ = buttons->addButton("&Send", QDialogButtonBox::AcceptRole);
    send_->setObjectName("send");
    // Enter sends: the default button is Send, never a plain OK that would send nothing.
    send_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("cancel");
    grid->addWidget(buttons, 6, 0, 1, 3);

    for (const char letter : SendDriveLetters())
        drives_->addItem(QString(QChar(letter)));
    RebuildQueueList();
    RebuildMethodList();
    const TransferValues& transfer = station_.Values().Transfer;
    if (transfer.LastScript >= 0 && transfer.LastScript < methods_->count())
        methods_->setCurrentIndex(transfer.LastScript);
    addQueue_->setEnabled(false);
    const int lastQueue = station_.Values().Queues.LastQueue;
    if (lastQueue >= 0 && lastQueue < queues_->count())
        queues_->setCurrentIndex(lastQueue);
    drives_->setCurrentIndex(std::max(drives_->findText("C"), 0));

    const int last =
        platform::LeadingInteger(station_.Tree().GetValues(LastSendKey, LastSendDefinition));
    if (QAbstractButton* chosen = kinds_->button(last); chosen && chosen->isEnabled())
        chosen->setChecked(true);
    else if (queueRadio_->isEnabled())
        queueRadio_->setChecked(true);
    else
        driveRadio_->setChecked(true);

    connect(kinds_, &QButtonGroup::idClicked, this, [this] { UpdateControls(); });
    for (QComboBox* box : {queues_, methods_, drives_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(addQueue_, &QPushButton::clicked, this, [this] { OnAddQueue(); });
    connect(newMethod_, &QPushButton::clicked, this, [this] { OnNewMethod(); });
    connect(send_, &QPushButton::clicked, this, [this] { OnSend(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    UpdateControls();
}

void CSendJobDlg::RebuildQueueList()
{
    queues_->clear();
    for (const QueueEntry& queue : station_.Values().Queues.QueueList)
        queues_->addItem(ui::ToQt(queue.Name + " (" + QueueFolderOf(queue.Path) + ")"));
    const bool any = queues_->count() > 0;
    queues_->setEnabled(any);
    queueRadio_->setEnabled(any);
    if (any)
        queues_->setCurrentIndex(0);
}

void CSendJobDlg::RebuildMethodList()
{
    methods_->clear();
    const TransferValues& transfer = station_.Values().Transfer;
    for (std::size_t index = 0; index < transfer.MethodCount(); ++index)
        methods_->addItem(MethodText(transfer.TransferMethodTable[index]));
    const bool any = methods_->count() > 0;
    // The radio stays: under it the first method can be made.
    methods_->setEnabled(any);
    if (any)
        methods_->setCurrentIndex(0);
}

void CSendJobDlg::UpdateControls()
{
    const int kind = kinds_->checkedId();
    for (QWidget* control : {static_cast<QWidget*>(queueLabel_), static_cast<QWidget*>(queues_),
                             static_cast<QWidget*>(addQueue_)})
        control->setEnabled(kind == QueueKind && (control != queues_ || queues_->count() > 0));
    for (QWidget* control : {static_cast<QWidget*>(methodLabel_), static_cast<QWidget*>(methods_),
                             static_cast<QWidget*>(newMethod_)})
        control->setEnabled(kind == MethodKind);
    driveLabel_->setEnabled(kind == DriveKind);
    drives_->setEnabled(kind == DriveKind);
    switch (kind) {
    case QueueKind: send_->setEnabled(!queues_->currentText().isEmpty()); break;
    case MethodKind: send_->setEnabled(!methods_->currentText().isEmpty()); break;
    case DriveKind: send_->setEnabled(!drives_->currentText().isEmpty()); break;
    default: send_->setEnabled(false);
    }
}

void CSendJobDlg::OnAddQueue()
{
    const auto path = ui::PromptOpenFile(this, shell::QueuePrompt());
    if (!path)
        return;
    const int index = station_.AddQueueToRecentList(*path);
    RebuildQueueList();
    queues_->setCurrentIndex(index);
    UpdateControls();
}

void CSendJobDlg::OnNewMethod()
{
    TransferMethod method;
    if (!shell::EditTransferMethod(this, method) || method.Name.empty())
        return;
    if (!AddTransferMethod(station_.Config(), method))
        return;
    RebuildMethodList();
    methods_->setCurrentIndex(methods_->count() - 1);
    methodRadio_->setChecked(true);
    UpdateControls();
}

void CSendJobDlg::StoreSelection()
{
    queueIndex_ = queues_->currentIndex();
    if (queueIndex_ < 0 && queues_->count() > 0)
        queueIndex_ = 0;
    methodIndex_ = methods_->currentIndex();
    drive_ = drives_->currentText().isEmpty() ? 'C' : drives_->currentText().at(0).toLatin1();
    WorkingValues& values = station_.Values();
    values.Queues.LastQueue = std::max(queueIndex_, 0);
    values.Transfer.LastScript = methodIndex_;
    SaveQueueList(station_.Tree(), values);
}

void CSendJobDlg::OnSend()
{
    if (!send_->isEnabled())
        return;
    const int kind = kinds_->checkedId();
    station_.Tree().SetSettingInt(LastSendKey, kind);
    StoreSelection();
    // The choices hold even when the order form that comes next is cancelled.
    station_.Config().Keep();
    switch (kind) {
    case QueueKind: code_ = SendCode::Queue; break;
    case MethodKind: code_ = SendCode::TransferProgram; break;
    default:
        code_ = drive_ == 'A'   ? SendCode::DriveA
                : drive_ == 'B' ? SendCode::DriveB
                                : SendCode::OtherDrive;
    }
    accept();
}

} // namespace shopfloor::sending
