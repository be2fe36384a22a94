#include "shopfloor/queues/ui/print_queue_wizard.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "uistrings/output.h"
#include "uistrings/queues.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <filesystem>

namespace shopfloor::queues {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

constexpr const char* Picture = "PQUEUE.BMP";

/// The sub-folders of the base's folder whose names begin with "POLL".
QStringList PollFolders(const std::string& base)
{
    QStringList names;
    std::error_code failure;
    const fs::path folder = fs::path(base).parent_path();
    for (const auto& entry : fs::directory_iterator(folder, failure)) {
        const std::string name = entry.path().filename().string();
        std::error_code each;
        if (entry.is_directory(each) && platform::StartsWithNoCase(name, PollPrefix))
            names << ui::ToQt(name);
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

// The name.

PQNamePage::PQNamePage(const std::string& base) : Form("Folder"), base_(base)
{
    AddValue("basePath", "Folders of:", base);
    names_ = new QComboBox;
    names_->setEditable(true);
    names_->addItems(PollFolders(base));
    names_->setCurrentIndex(-1);
    AddRow("folderName", "&Name:", names_);
    names_->setObjectName("folderName");
    AddNote("nameNote", "A typed name is given \"POLL\" in front, unless it begins with it.");
    connect(names_, &QComboBox::currentTextChanged, this, &PQNamePage::NameChanged);
}

std::optional<std::string> PQNamePage::FolderPath() const
{
    return PollFolderPath(base_, ui::FromQt(names_->currentText()));
}

void PQNamePage::Clear()
{
    names_->setCurrentIndex(-1);
    names_->clearEditText();
    names_->setFocus();
}

// The job options.

PQOptionsPage::PQOptionsPage(JobDefaultFields& fields, const Configuration& configuration)
    : CJobDefaultsPageBase(
          fields, configuration.Values.Drawing.Units,
          [papers = configuration.Papers.PaperSizeList()] { return papers; },
          [units = configuration.Values.Drawing.Units] { return units; }),
      fields_(fields)
{}

void PQOptionsPage::Show(const PollFolderOptions& options)
{
    fields_.PenSet = options.penSet;
    fields_.Copies = options.copies;
    fields_.AutoPaperSize = options.sameAsDrawingSize;
    fields_.PaperWidth = options.paperWidth;
    fields_.PaperHeight = options.paperHeight;
    fields_.Scale.index = options.scaleChoice;
    fields_.Alignment.index = options.centreChoice;
    fields_.BorderRemoval.index = options.borderChoice;
    fields_.Orientation.index = options.rotationChoice;
    fields_.Media.index = options.mediaChoice;
    Load();
    RefreshPaperList();
}

void PQOptionsPage::Take(PollFolderOptions& options)
{
    Store();
    options.penSet = fields_.PenSet;
    options.copies = fields_.Copies;
    options.sameAsDrawingSize = fields_.AutoPaperSize;
    options.paperWidth = fields_.PaperWidth;
    options.paperHeight = fields_.PaperHeight;
    // A list that shows no entry keeps the folder's value.
    const auto take = [](const ListChoice& choice, int& value) {
        if (choice.index >= 0)
            value = choice.index;
    };
    take(fields_.Scale, options.scaleChoice);
    take(fields_.Alignment, options.centreChoice);
    take(fields_.BorderRemoval, options.borderChoice);
    take(fields_.Orientation, options.rotationChoice);
    take(fields_.Media, options.mediaChoice);
}

// The CAD options.

PQTarnixPage::PQTarnixPage() : CTarnixScalePage("CAD Drawings", {})
{
    AddPlotArea();
    AddRadios("tileMode", "Plot &space:", tileMode_, {{"&Model", 0}, {"&Paper", 1}});
    AddUnits();
    QCheckBox* saved = AddCheck("savedExtents", "Use the drawing's sa&ved extents", savedExtents_);
    saved->setToolTip(ui::ToQt(msg::SavedExtentsTip().text));
    NextColumn();
    AddScaleChoice();
}

void PQTarnixPage::Show(const PollFolderOptions& options)
{
    plotArea_ = options.plotBy;
    tileMode_ = options.tileMode;
    record_.UseMetric = options.useMetric;
    savedExtents_ = options.useSavedExtents;
    scale_ = options.scale;
    numerator_ = options.scaleNumerator == 0 ? 1 : options.scaleNumerator;
    Load();
    ShowScale();
}

void PQTarnixPage::Take(PollFolderOptions& options)
{
    ReadTypedScale();
    Store();
    options.plotBy = plotArea_;
    options.tileMode = tileMode_;
    options.useMetric = record_.UseMetric;
    options.useSavedExtents = savedExtents_;
    options.scale = scale_;
    options.scaleNumerator = numerator_;
}

// The sheet.

PQPropertySheet::PQPropertySheet(const Configuration& configuration, std::string base,
                                 QWidget* owner)
    : Sheet(msg::PrintQueueWizardTitle().text, owner),
      base_(std::move(base)),
      options_(DefaultPollOptions(configuration.Values)),
      name_(base_),
      job_(jobFields_, configuration)
{
    setObjectName("printQueueWizard");
    SetPicture(QPixmap(ui::ToQt(platform::JoinPath(platform::ProgramFolder(), Picture))));
    AddPage(name_);
    AddPage(job_);
    AddPage(cad_);
    job_.Show(options_);
    cad_.Show(options_);
    back_ = AddButton("back", msg::WizardBack().text, [this] { Step(-1); });
    next_ = AddButton("next", msg::WizardNext().text, [this] { Step(1); });
    connect(this, &Sheet::PageShown, this, &PQPropertySheet::Shown);
    connect(&name_, &PQNamePage::NameChanged, this, &PQPropertySheet::NameChanged);
    OnApply([this] { Save(); });
    Shown(0);
    NameChanged();
}

PQPropertySheet::~PQPropertySheet()
{
    for (int index = PageCount() - 1; index >= 0; --index)
        RemovePage(*Page(index));
}

void PQPropertySheet::Step(int pages)
{
    ShowPage(std::clamp(CurrentPage() + pages, 0, PageCount() - 1));
}

void PQPropertySheet::Shown(int page)
{
    if (page != 0)
        ReadFolder();
    if (Page(page) == &cad_)
        cadShown_ = true;
    back_->setEnabled(page > 0);
    next_->setEnabled(page < PageCount() - 1);
    // Enter saves on every page, once the folder has a name.
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
}

void PQPropertySheet::NameChanged()
{
    folder_ = name_.FolderPath();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(folder_.has_value());
    if (auto* apply = buttons_->button(QDialogButtonBox::Apply))
        apply->setEnabled(folder_.has_value());
}

void PQPropertySheet::ReadFolder()
{
    if (!folder_ || (read_ && platform::EqualsNoCase(*read_, *folder_)))
        return;
    read_ = folder_;
    ReadPollSettings(*folder_, options_);
    job_.Show(options_);
    cad_.Show(options_);
}

void PQPropertySheet::Save()
{
    if (!folder_)
        return;
    ReadFolder();
    job_.Take(options_);
    if (cadShown_)
        cad_.Take(options_);
    std::error_code failure;
    if (!fs::is_directory(*folder_) && !fs::create_directories(*folder_, failure))
        platform::Tell(msg::CannotCreateNumberedFolder(*folder_));
    try {
        WritePollSettings(*folder_, options_, cadShown_);
    } catch (const platform::Error& error) {
        platform::Tell(msg::PollSettingsNotWritten(*folder_, error.what()));
        return;
    }
    const platform::Box question{.message = msg::AnotherPollFolder(),
                                 .buttons = platform::Buttons::YesNo,
                                 .icon = platform::Icon::Question,
                                 .caption = msg::PrintQueueWizardTitle().text};
    if (platform::Show(question) == platform::Answer::Yes) {
        folder_.reset();
        ShowPage(0);
        name_.Clear();
        NameChanged();
        return;
    }
    done(QDialog::Accepted);
}

void PQPropertySheet::accept()
{
    // Saving decides whether the sheet ends or starts over for another folder.
    Apply();
}

} // namespace shopfloor::queues
