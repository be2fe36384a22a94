#include "shopfloor/logs/ui/log_window.h"

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/ui/file_prompts.h"
#include "shopfloor/logs/ui/log_command_ids.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/platform_ui.h"
#include "uistrings/common.h"
#include "uistrings/media.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace shopfloor::logs {
namespace {

enum Column {
    ProjectColumn,
    CompanyColumn,
    DateColumn,
    DueColumn,
    SetsColumn,
    SheetsColumn,
    FeetColumn,
    MetresColumn,
    MediaColumn,
    InstructionsColumn,
    ColumnCount
};

constexpr int IdRole = Qt::UserRole;
constexpr int SortRole = Qt::UserRole + 1;

const char* const Captions[ColumnCount] = {"Project", "Company", "Date",  "Due",   "Sets",
                                           "Sheets",  "Sq. ft",  "Sq. m", "Media", "Instructions"};
constexpr int Widths[ColumnCount] = {120, 120, 140, 100, 50, 60, 80, 80, 80, 160};

/// Numbers and dates sort by what is stored, not by their localised text.
class LogItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant mine = data(column, SortRole);
        const QVariant theirs = other.data(column, SortRole);
        if (mine.isValid() && theirs.isValid())
            return mine.toDouble() < theirs.toDouble();
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

/// Numbers sort with the largest first, texts and dates from the start.
bool LargestFirst(int column) { return column >= SetsColumn && column <= MetresColumn; }

std::string MediaName(records::Media media)
{
    static constexpr uistrings::Text<0> Names[] = {
        msg::MediaBond,        msg::MediaVellum,      msg::MediaFilm,
        msg::MediaTranslucent, msg::MediaBondHeavy,   msg::MediaTransparentHeavy,
        msg::MediaFilmHeavy,   msg::MediaBondSpecial, msg::MediaBondHeavySpecial,
    };
    const int code = static_cast<int>(media);
    return std::string(code >= 1 && code <= 9 ? Names[code - 1].wording
                                              : msg::MediaUnknown.wording);
}

std::string DateText(std::int64_t seconds)
{
    if (!HasDate(seconds))
        return "No date";
    return platform::FormatTime(platform::ToLocal(platform::FromUnixSeconds(seconds)),
                                "%x %I:%M %p");
}

std::string DueText(const LogJobHeader& job)
{
    if (job.DueTime.empty())
        return job.DueDate;
    return job.DueDate + " - " + job.DueTime;
}

} // namespace

LogWindow::LogWindow(shell::Workspace& workspace, std::string path)
    : DocumentWindow(workspace, shell::DocumentType::Log),
      document_(LogDocument::Open(path)),
      list_(new QTreeWidget(this))
{
    list_->setObjectName("jobLog");
    list_->setColumnCount(ColumnCount);
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setUniformRowHeights(true);
    QStringList headings;
    for (const char* caption : Captions)
        headings << caption;
    list_->setHeaderLabels(headings);
    for (int column = 0; column < ColumnCount; ++column)
        list_->setColumnWidth(column, Widths[column]);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(true);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &LogWindow::Sort);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenJob(*item); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(list_);
    setFocusProxy(list_);

    for (std::size_t i = 0; i < document_.log.jobs.size(); ++i)
        ids_.push_back(nextId_++);
    Fill();

    platform::ui::CommandTable& commands = Commands();
    const auto selected = [this] { return !list_->selectedItems().isEmpty(); };
    const auto one = [this] { return list_->selectedItems().size() == 1; };
    commands.Add({.id = command::AddJobFiles, .text = "&Add Job Files...", .icon = "add-files",
                  .run = [this] { AskAddJobFiles(false); }});
    commands.Add({.id = command::InsertJobFiles, .text = "&Insert Job Files...",
                  .shortcut = QKeySequence(Qt::Key_Insert),
                  .run = [this] { AskAddJobFiles(true); }});
    commands.Add({.id = command::DeleteJobs, .text = "&Delete Jobs", .icon = "delete",
                  .shortcut = QKeySequence::Delete, .run = [this] { DeleteSelected(); },
                  .enabled = selected});
    commands.Add({.id = command::EditInstructions, .text = "Edit &Instructions...",
                  .run = [this] { EditText(false); }, .enabled = one});
    commands.Add({.id = command::EditProject, .text = "Edit &Project...",
                  .run = [this] { EditText(true); }, .enabled = one});
    commands.Add({.id = command::ExportComma, .text = "Export as &Comma-Separated Text...",
                  .run = [this] { AskExport(','); }});
    commands.Add({.id = command::ExportTab, .text = "Export as &Tab-Separated Text...",
                  .run = [this] { AskExport('\t'); }});
    OfferSaving([this](const std::string& target) { Write(target); });
    Bars().menus.push_back({"&File", {command::ExportComma, command::ExportTab}});
    Bars().menus.push_back({"&Log",
                            {command::AddJobFiles, command::InsertJobFiles, command::DeleteJobs,
                             platform::ui::Separator, command::EditProject,
                             command::EditInstructions}});
    Bars().toolBar = {command::AddJobFiles, command::DeleteJobs};
}

QTreeWidgetItem* LogWindow::MakeItem(const Row& row) const
{
    const LogJobHeader& job = row.job;
    auto* item = new LogItem;
    const auto set = [&](int column, const std::string& text) {
        item->setText(column, QString::fromStdString(text));
    };
    set(ProjectColumn, job.Project);
    set(CompanyColumn, job.Company);
    set(DateColumn, DateText(job.JobTime));
    set(DueColumn, DueText(job));
    set(SetsColumn, std::to_string(job.Sets));
    set(SheetsColumn, std::to_string(job.Sheets));
    set(FeetColumn, QLocale().toString(job.SquareFeet, 'f', 3).toStdString());
    set(MetresColumn, QLocale().toString(job.SquareMetres, 'f', 3).toStdString());
    set(MediaColumn, MediaName(job.MediaCode));
    set(InstructionsColumn, job.Instructions);
    item->setData(DateColumn, SortRole, static_cast<double>(job.JobTime));
    item->setData(SetsColumn, SortRole, static_cast<double>(job.Sets));
    item->setData(SheetsColumn, SortRole, static_cast<double>(job.Sheets));
    item->setData(FeetColumn, SortRole, job.SquareFeet);
    item->setData(MetresColumn, SortRole, job.SquareMetres);
    item->setData(ProjectColumn, IdRole, QVariant::fromValue<qulonglong>(row.id));
    item->setToolTip(ProjectColumn, QString::fromStdString(job.JobPath));
    for (int column : {SetsColumn, SheetsColumn, FeetColumn, MetresColumn})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

void LogWindow::Fill()
{
    list_->clear();
    for (std::size_t i = 0; i < document_.log.jobs.size(); ++i)
        list_->addTopLevelItem(MakeItem({ids_[i], document_.log.jobs[i]}));
}

void LogWindow::Sort(int column)
{
    // A second click on a column reverses its order, a third restores it.
    const bool reversed = column == lastSorted_;
    lastSorted_ = reversed ? -1 : column;
    Qt::SortOrder order = LargestFirst(column) ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (reversed)
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    list_->sortItems(column, order);
    list_->header()->setSortIndicator(column, order);
}

std::size_t LogWindow::RowOf(const QTreeWidgetItem& item) const
{
    const auto id = item.data(ProjectColumn, IdRole).toULongLong();
    return static_cast<std::size_t>(std::ranges::find(ids_, id) - ids_.begin());
}

std::vector<std::size_t> LogWindow::SelectedRows() const
{
    std::vector<std::size_t> rows;
    for (const QTreeWidgetItem* item : list_->selectedItems())
        rows.push_back(RowOf(*item));
    std::ranges::sort(rows);
    return rows;
}

void LogWindow::Changed()
{
    modified_ = true;
    UpdateTitle();
}

void LogWindow::AddJobFile(const std::string& path, std::optional<int> position)
{
    LogJobHeader job = JobFromJobFile(path);
    document_.log.jobs.push_back(job);
    ids_.push_back(nextId_++);
    QTreeWidgetItem* item = MakeItem({ids_.back(), std::move(job)});
    if (position && *position <= list_->topLevelItemCount())
        list_->insertTopLevelItem(*position, item);
    else
        list_->addTopLevelItem(item);
    Changed();
}

void LogWindow::AskAddJobFiles(bool insert)
{
    std::optional<int> position = 0;
    if (insert) {
        QTreeWidgetItem* current = list_->currentItem();
        position = current ? std::optional(list_->indexOfTopLevelItem(current)) : std::nullopt;
    }
    const std::vector<std::string> paths = platform::ui::PromptOpenFiles(
        this, {.title = "Add Job Files", .filter = "Jobs|*.job|All files|*.*||"});
    for (const std::string& path : paths) {
        try {
            AddJobFile(path, position);
        } catch (const platform::Error& error) {
            platform::Tell(error.GetMessage());
        }
    }
}

void LogWindow::DeleteSelected()
{
    const std::vector<std::size_t> rows = SelectedRows();
    if (rows.empty())
        return;
    const platform::Message question =
        rows.size() == 1 ? platform::Message{0, fmt::format("Delete the job {} from the log?",
                                                            document_.log.jobs[rows[0]].Project)}
                         : platform::Message{0, fmt::format("Delete the {} selected jobs from "
                                                            "the log?", rows.size())};
    if (platform::Ask(question, platform::Buttons::OkCancel, platform::Icon::Warning) !=
        platform::Answer::Ok)
        return;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        document_.log.jobs.erase(document_.log.jobs.begin() + static_cast<std::ptrdiff_t>(*row));
        ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(*row));
    }
    qDeleteAll(list_->selectedItems());
    Changed();
}

void LogWindow::EditText(bool project)
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    LogJobHeader& job = document_.log.jobs.at(RowOf(*item));
    std::string& field = project ? job.Project : job.Instructions;
    const auto text = shell::AskText(this, project ? "Project" : "Instructions",
                                     project ? "&Project:" : "&Instructions:", field);
    if (!text)
        return;
    field = *text;
    item->setText(project ? ProjectColumn : InstructionsColumn, QString::fromStdString(field));
    Changed();
}

void LogWindow::OpenJob(QTreeWidgetItem& item)
{
    std::string path = document_.log.jobs.at(RowOf(item)).JobPath;
    if (path.empty())
        return;
    if (platform::ExtensionOf(path).empty())
        path += ".JOB";
    GetWorkspace().Open(path);
}

void LogWindow::ExportText(const std::string& path, char separator) const
{
    try {
        platform::ReplaceFile(path, ExportLogText(document_.log, separator));
    } catch (const platform::Error& error) {
        throw platform::Error(msg::CannotExportLog(path, error.what()));
    }
}

void LogWindow::AskExport(char separator)
{
    const platform::ui::FilePrompt prompt{
        .title = "Export the Job Log",
        .filter = platform::ui::ToQt(
            fmt::format("{}|*.txt|{}|*.*||", msg::TextFiles.wording, msg::AllFiles.wording)),
        .start = platform::FolderOf(Path()),
        .defaultExtension = "txt"};
    if (const auto path = platform::ui::PromptSaveFile(this, prompt))
        ExportText(*path, separator);
}

void LogWindow::Write(const std::string& path)
{
    document_.SaveAs(path, GetStation().Values().Log);
    // The file may hold jobs that were logged while it was open.
    while (ids_.size() < document_.log.jobs.size())
        ids_.push_back(nextId_++);
    Fill();
    modified_ = false;
}

std::vector<shell::StatusPane> LogWindow::StatusPanes() const
{
    double feet = 0;
    double metres = 0;
    const std::vector<std::size_t> rows = SelectedRows();
    for (std::size_t row : rows) {
        feet += document_.log.jobs[row].SquareFeet;
        metres += document_.log.jobs[row].SquareMetres;
    }
    if (rows.empty()) {
        for (const LogJobHeader& job : document_.log.jobs) {
            feet += job.SquareFeet;
            metres += job.SquareMetres;
        }
    }
    const QString area = QString("%1 sq ft, %2 m²")
                             .arg(QLocale().toString(feet, 'f', 3))
                             .arg(QLocale().toString(metres, 'f', 3));
    const QString count = rows.empty()
                              ? QString("%1 jobs").arg(document_.log.jobs.size())
                              : QString("%1 of %2 selected").arg(rows.size()).arg(
                                    document_.log.jobs.size());
    return {{.text = area}, {.text = count, .width = 110}};
}

} // namespace shopfloor::logs
