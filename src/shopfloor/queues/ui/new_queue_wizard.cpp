#include "shopfloor/queues/ui/new_queue_wizard.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/form.h"
#include "platform/ui/icons.h"
#include "platform/ui/modal.h"
#include "shopfloor/queues/queue_folders.h"
#include "shopfloor/shell/ui/drives.h"
#include "uistrings/output_sheets.h"
#include "uistrings/queues.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWizard>
#include <fmt/format.h>

namespace shopfloor::queues {
namespace {

namespace ui = platform::ui;

constexpr int PictureSize = 96;

class CQPropertySheet final : public QWizard {
public:
    explicit CQPropertySheet(QWidget* owner) : QWizard(owner)
    {
        setWindowTitle(ui::Label(msg::NewQueueTitle));
        setOption(NoBackButtonOnStartPage);
        setSideWidget(Picture());
        AddDrivePage();

        ui::Form& folder =
            AddPage("Folder", "Jobs that are put into this folder will be listed in the queue.");
        shownDrive_ = folder.AddValue("drive", "Drive:", {});
        folder.AddText("folderName", "F&older:", folderName_);

        ui::Form& name =
            AddPage("Name", "The queue's file gets this name. Open it to make the queue work.");
        shownFolder_ = name.AddValue("folder", "Folder:", {});
        name.AddText("queueName", "&Queue:", queueName_);

        ui::Form& options = AddPage("Options", "You can change these later in the Queue menu.");
        options.AddCheck("autoPrint", "&Print jobs automatically", modes_.AutoPrint);
        options.AddCheck("scan", "&Scan the folder for new jobs", modes_.Scan);
        options.AddCheck(
            "flash", "F&lash the list when jobs arrive",
            {[this] { return !modes_.NoFlash; }, [this](bool on) { modes_.NoFlash = !on; }});
        options.AddCheck("archive", "&Archive printed jobs", modes_.Archive);
    }

    NewQueue Result() const
    {
        return {platform::AbsolutePath(
                    platform::JoinPath(Folder(), queueName_ + std::string(QueueExtension))),
                modes_};
    }

    bool validateCurrentPage() override
    {
        forms_.at(currentId())->Store();
        bool valid = false;
        ui::ReportingFailure([&] {
            switch (static_cast<Page>(currentId())) {
            case Page::Drive: valid = TakeDrive(); break;
            case Page::Folder: valid = TakeFolder(); break;
            case Page::Name: valid = TakeName(); break;
            case Page::Options: valid = CreateFolder(); break;
            }
        });
        return valid;
    }

private:
    enum class Page { Drive, Folder, Name, Options };

    static QLabel* Picture()
    {
        auto* picture = new QLabel;
        picture->setPixmap(ui::LoadIcon("queue-new").pixmap(PictureSize));
        picture->setAlignment(Qt::AlignTop);
        picture->setMargin(PictureSize / 8);
        return picture;
    }

    ui::Form& AddPage(const QString& title, const QString& explanation)
    {
        auto* page = new QWizardPage;
        page->setTitle(title);
        auto* form = forms_.emplace_back(new ui::Form);
        form->AddNote("explanation", explanation);
        (new QVBoxLayout(page))->addWidget(form);
        addPage(page);
        return *form;
    }

    void AddDrivePage()
    {
        // The station's own drives first: C:, and any other letter whose folder the shop made.
        std::vector<shell::Drive> own;
        for (char letter = 'C'; letter <= 'Z'; ++letter) {
            const std::string folder = platform::DriveFolder(letter);
            if (letter == 'C' || platform::FolderExists(folder))
                own.push_back({folder, fmt::format("{}:\\ - {}", letter, folder)});
        }
        drives_ = shell::ListDrives();
        drives_.insert(drives_.begin(), own.begin(), own.end());
        for (const shell::Drive& drive : drives_)
            driveList_->addItem(ui::ToQt(drive.label));
        driveList_->setCurrentRow(0);
        AddPage("Drive", "Choose a drive that all who send jobs can reach.")
            .AddRow("drives", "&Drive:", driveList_);
    }

    std::string Folder() const { return platform::JoinPath(drive_, folderName_); }

    void Warn(const platform::Message& text, const platform::Message& caption)
    {
        ui::ShowBox({.message = text, .icon = platform::Icon::Warning, .caption = caption.text},
                    this);
    }

    bool TakeDrive()
    {
        if (driveList_->selectedItems().isEmpty()) {
            Warn(msg::ChooseQueueDrive, msg::NoDriveChosen);
            driveList_->setFocus();
            return false;
        }
        drive_ = drives_.at(driveList_->currentRow()).root;
        shownDrive_->setText(ui::ToQt(drive_));
        return true;
    }

    bool TakeFolder()
    {
        // In the root of a drive, every folder of the drive would be taken for a job.
        folderName_ = platform::Trim(folderName_, " /\\");
        if (!platform::SafeJoin(drive_, folderName_) || platform::SamePath(Folder(), drive_)) {
            ui::Complain(this, "Give the name of a folder on this drive.");
            return false;
        }
        if (platform::FolderExists(Folder()))
            Warn(msg::QueueFolderExists(Folder()), msg::FolderExistsTitle);
        shownFolder_->setText(ui::ToQt(Folder()));
        return true;
    }

    bool TakeName()
    {
        queueName_ = platform::Trim(queueName_);
        const bool valid = !queueName_.empty() && platform::FileNameOf(queueName_) == queueName_;
        if (!valid)
            ui::Complain(this, "Give the queue a name, without a folder.");
        return valid;
    }

    bool CreateFolder()
    {
        const auto attempt = [this](const std::string& path, const std::function<void()>& create) {
            const bool created = platform::Guarded(false, [&] { return create(), true; });
            if (!created)
                Warn(msg::CannotCreateOutputFolder(path), msg::NewQueueTitle);
            return created;
        };
        if (!attempt(Folder(), [&] { platform::CreateFolders(Folder()); }))
            return false;
        const std::string counter = platform::JoinPath(Folder(), jobfolders::CounterFileName);
        if (!platform::FileExists(counter))
            attempt(counter,
                    [&] { platform::ReplaceFile(counter, jobfolders::JobFolderName(0) + "\r\n"); });
        return true;
    }

    std::vector<shell::Drive> drives_;
    std::string drive_;
    std::string folderName_ = "INCOMING";
    std::string queueName_ = "Incoming";
    QueueModes modes_{.Scan = true};

    std::vector<ui::Form*> forms_;
    QListWidget* driveList_ = new QListWidget;
    QLabel* shownDrive_ = nullptr;
    QLabel* shownFolder_ = nullptr;
};

} // namespace

std::optional<NewQueue> RunNewQueueWizard(QWidget* owner)
{
    CQPropertySheet wizard(owner);
    if (ui::RunModal(wizard) != QDialog::Accepted)
        return std::nullopt;
    return wizard.Result();
}

} // namespace shopfloor::queues
