#include "shopfloor/scan/ui/scan_job_dialog.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/label.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/scan/scan_names.h"
#include "shopfloor/scan/scan_to_file.h"
#include "shopfloor/scan/ui/scan_file_controls.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/scanning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace shopfloor::scan {
namespace {

namespace ui = platform::ui;
using platform::Answer;
using platform::Buttons;

constexpr int MostNumberShown = 999'999;

std::string FirstSentence(std::string_view text)
{
    const std::size_t end = text.find_first_of(".\n");
    return std::string(text.substr(0, end == text.npos ? text.size() : end + 1));
}

} // namespace

CScanJobDialog::CScanJobDialog(shell::Workspace& workspace, ScanToFile& files, QWidget* parent)
    : QDialog(parent), workspace_(workspace), files_(files)
{
    setObjectName("scanJobDialog");
    setWindowTitle("Scan Job");
    setSizeGripEnabled(true);

    name_ = new QLineEdit;
    name_->setObjectName("jobName");
    folder_ = new QLineEdit;
    folder_->setObjectName("jobFolder");
    browse_ = new QPushButton("&Browse...");
    browse_->setObjectName("browse");
    browse_->setToolTip(ui::ToQt(msg::TipScanFolder.wording));
    pattern_ = NewPatternChoice();
    number_ = new QSpinBox;
    number_->setObjectName("nextNumber");
    number_->setRange(0, MostNumberShown);
    nextFile_ = NewNextFileLabel();
    rename_ = new QCheckBox("&Rename the scanned files");
    rename_->setObjectName("renameFiles");
    rename_->setChecked(true);

    auto* form = new QFormLayout;
    const auto row = [&](const char* text, QWidget* field) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row("Job &name:", name_);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse_);
    auto* folderLabel = new QLabel("Job &folder:");
    folderLabel->setBuddy(folder_);
    form->addRow(folderLabel, folderRow);
    form->addRow(rename_);
    row("File name &pattern:", pattern_);
    row("Next n&umber:", number_);
    form->addRow("Next file:", nextFile_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CScanJobDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(name_, &QLineEdit::textEdited, this, &CScanJobDialog::OnNameEdited);
    connect(folder_, &QLineEdit::textChanged, this, [this] { ShowNextFileName(); });
    connect(pattern_, &QComboBox::currentTextChanged, this, [this] { ShowNextFileName(); });
    connect(number_, &QSpinBox::valueChanged, this, [this] { ShowNextFileName(); });
    connect(browse_, &QPushButton::clicked, this, &CScanJobDialog::Browse);
    connect(rename_, &QCheckBox::toggled, this, [this](bool on) {
        pattern_->setEnabled(on);
        number_->setEnabled(on);
        ShowNextFileName();
    });

    shell::Station& station = workspace_.GetStation();
    LoadScanSettings(station.Tree(), station.Values().Scan);
    SaveScanSettings(station.Tree(), station.Values().Scan);
    root_ = ScanJobRoot(station.Values().Folders.ScanJobs);
    ChooseTarget();
}

CScanJobDialog::~CScanJobDialog() = default;

void CScanJobDialog::ChooseTarget()
{
    auto* queueWindow = dynamic_cast<queues::QueueWindow*>(workspace_.Active());
    std::string jobName;
    std::string folder;
    if (queueWindow) {
        const queues::Queue& queue = queueWindow->GetQueue();
        setWindowTitle(ui::ToQt(msg::ScanForQueue(queue.Name()).text));
        if (!queue.Folder().empty()) {
            try {
                // Locked from the start, so that the queue never takes the job while it is made.
                queueFolder_ = std::make_unique<jobfolders::NewJobFolder>(queue.Folder());
                folder = queueFolder_->Path();
                jobName = "Scan";
            } catch (const platform::Error& error) {
                platform::Tell(error.GetMessage(), platform::Icon::Error);
            }
        }
        if (platform::Ask(msg::ScanIntoQueue, Buttons::OkCancel) != Answer::Ok) {
            cancelledAtOpen_ = true;
            return;
        }
        for (QWidget* control : std::initializer_list<QWidget*>{name_, folder_, browse_})
            control->setEnabled(false);
    } else if (auto* jobWindow = dynamic_cast<jobs::JobWindow*>(workspace_.Active())) {
        const std::string path = jobWindow->GetJob().Path();
        if (platform::Ask(msg::ScanIntoThisJob(path.empty() ? jobWindow->GetJob().Title() : path),
                          Buttons::YesNo) == Answer::Yes) {
            target_ = jobWindow;
            if (!path.empty()) {
                jobName = platform::StemOf(path);
                folder = platform::FolderOf(path);
                for (QWidget* control : std::initializer_list<QWidget*>{name_, folder_, browse_})
                    control->setEnabled(false);
                continuing_ = platform::FileExists(ScanJobIniPath(path));
            }
        }
    }
    if (jobName.empty()) {
        jobName = FirstFreeJobName(root_);
        folder = root_ + jobName;
    }
    lastName_ = jobName;
    name_->setText(ui::ToQt(jobName));
    folder_->setText(ui::ToQt(folder));
    if (!queueWindow)
        setWindowTitle(ui::ToQt(msg::ScanIntoJob(JobPath()).text));
    LoadJobValues();
}

void CScanJobDialog::LoadJobValues()
{
    const ScanJobValues values = ReadScanJobIni(ScanJobIniPath(JobPath()), Values());
    pattern_->setCurrentText(ui::ToQt(values.pattern));
    number_->setValue(values.nextNumber);
    rename_->setChecked(values.renameFiles);
    ShowNextFileName();
}

std::string CScanJobDialog::JobPath() const
{
    const std::string folder(platform::Trim(ui::FromQt(folder_->text())));
    return folder + "\\" + std::string(platform::Trim(ui::FromQt(name_->text()))) + ".job";
}

ScanJobValues CScanJobDialog::Values() const
{
    return {.pattern = ui::FromQt(pattern_->currentText()),
            .nextNumber = number_->value(),
            .renameFiles = rename_->isChecked()};
}

void CScanJobDialog::ShowNextFileName()
{
    nextFile_->setText(ui::ToQt(NextScanFileName(ui::FromQt(folder_->text()), Values())));
}

void CScanJobDialog::OnNameEdited(const QString& name)
{
    const std::string newName = ui::FromQt(name);
    folder_->setText(ui::ToQt(FolderForJobName(ui::FromQt(folder_->text()), lastName_, newName)));
    lastName_ = newName;
    setWindowTitle(ui::ToQt(msg::ScanIntoJob(JobPath()).text));
    ShowNextFileName();
}

void CScanJobDialog::Browse()
{
    if (const auto folder = PromptScanFolder(this, ui::FromQt(folder_->text())))
        folder_->setText(ui::ToQt(*folder));
}

jobs::JobWindow* CScanJobDialog::Run()
{
    if (cancelledAtOpen_ || exec() != QDialog::Accepted)
        return nullptr;
    return target_;
}

std::unique_ptr<jobfolders::NewJobFolder> CScanJobDialog::TakeQueueFolder()
{
    return std::move(queueFolder_);
}

bool CScanJobDialog::MoveScannedFiles(jobs::JobWindow& window, ScanJobValues& values)
{
    const std::string scanFolder = workspace_.GetStation().Values().Folders.Scans;
    const auto waiting = platform::ListFolder(platform::ResolvePath(scanFolder));
    if (std::ranges::none_of(waiting, [](const auto& file) { return !file.isFolder; }) ||
        platform::Ask(msg::MoveScannedFiles(scanFolder), Buttons::YesNo) != Answer::Yes)
        return true;
    jobs::Job& job = window.GetJob();
    const std::string jobFolder = ui::FromQt(folder_->text());
    const bool whole = scan::MoveScannedFiles(
        platform::ResolvePath(scanFolder), jobFolder, values,
        [](const std::string& target) {
            return platform::Ask(msg::ScannedFileExists(target), Buttons::YesNoCancel);
        },
        [&](const MovedScan& file) {
            if (file.replaced)
                job.AddFileOnce(file.path);
            else
                job.AddFile(file.path);
            const int number = ScanNumberFromName(file.path, values.pattern);
            return number >= 0 && values.renameFiles ? number + 1 : values.nextNumber;
        });
    number_->setValue(values.nextNumber);
    window.update();
    return whole;
}

void CScanJobDialog::accept()
{
    const std::string name(platform::Trim(ui::FromQt(name_->text())));
    const std::string folder(platform::Trim(ui::FromQt(folder_->text())));
    if (name.empty() || folder.empty())
        return ui::Complain(this, msg::ScanJobNameMissing);
    const std::string resolved = platform::ResolvePath(folder);
    if (!continuing_ && platform::FolderExists(resolved) &&
        !platform::ListFolder(resolved, "*.ini").empty()) {
        const std::string text(msg::ScanFolderTaken.wording);
        return ui::Complain(this, ui::ToQt(browse_->isEnabled() ? text : FirstSentence(text)));
    }
    try {
        platform::CreateFolders(platform::ResolvePath(folder));
    } catch (const platform::Error&) {
        folder_->setFocus();
        return ui::Complain(this, msg::ScanFolderNotMade(folder));
    }

    jobs::JobFeature& feature = jobs::JobFeature::Of(workspace_);
    jobs::JobWindow* window = target_;
    if (!window) {
        try {
            window = &feature.Show(std::make_unique<jobs::Job>(feature.Context()));
        } catch (const platform::Error&) {
            return platform::Tell(msg::NoScanJobDocument, platform::Icon::Error);
        }
    }
    try {
        window->GetJob().Save(JobPath());
    } catch (const platform::Error&) {
        name_->setFocus();
        return ui::Complain(this, msg::ScanJobNotSaved(JobPath()).text);
    }
    target_ = window;

    ScanJobValues values = Values();
    if (!MoveScannedFiles(*window, values))
        return; // cancelled at a name that is taken: the dialog stays
    try {
        WriteScanJobIni(ScanJobIniPath(JobPath()), values);
    } catch (const platform::Error& error) {
        platform::Tell(error.GetMessage(), platform::Icon::Error);
    }

    shell::Station& station = workspace_.GetStation();
    SaveScanSettings(station.Tree(), station.Values().Scan);
    station.Config().Keep();
    records::STF_UPDATE update;
    update.NextNumber = values.nextNumber;
    update.Window = window->ScanTarget();
    update.Folder = folder;
    if (values.renameFiles) {
        update.NextFileName = NextScanFileName(folder, values);
        update.Pattern = values.pattern;
    }
    if (!files_.Send(update))
        platform::Tell(msg::ScanUpdateNotSent, platform::Icon::Error);
    QDialog::accept();
}

} // namespace shopfloor::scan
