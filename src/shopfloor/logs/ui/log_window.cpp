#include "shopfloor/logs/ui/log_window.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/icons.h"
#include "platform/ui/modal.h"
#include "records/file_size_text.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_info_bar.h"
#include "shopfloor/logs/log_report.h"
#include "shopfloor/logs/ui/log_command_ids.h"
#include "shopfloor/logs/ui/log_list.h"
#include "shopfloor/logs/ui/log_printer.h"
#include "shopfloor/logs/ui/text_export_commands.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/platform_ui.h"

#include <QApplication>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace shopfloor::logs {
namespace {

namespace ui = platform::ui;

/// What a cell sorts by where that is not its text.
constexpr int SortRole = IdRole + 1;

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
bool LargestFirst(int column)
{
    return column >= SetsColumn && column <= MetresColumn;
}

/// The icon of a row: by how the job left the shop, whether it was packed or sent on, and whether
/// it has a date; the kind decides last.
const char* RowIcon(const LogJobHeader& job)
{
    static constexpr const char* Icons[] = {"log-opened",   "log-printed", "log-delivered",
                                            "log-packed",   "log-printed", "log-dated",
                                            "log-transfer", "log-sending", "log-emailed"};
    int icon = job.EntryKind == EntryKind::Printed ? 4 : 0;
    if (job.PackedForTransfer)
        icon = 3;
    if (job.TransferStarted)
        icon = 6;
    if (HasDate(job.JobTime))
        icon = 5;
    switch (static_cast<std::uint32_t>(job.EntryKind)) {
    case 5: icon = 7; break;
    case 3: icon = 2; break;
    case 6: icon = 5; break;
    case 9: icon = 8; break;
    default: break;
    }
    return Icons[icon];
}

} // namespace

LogWindow::LogWindow(shell::Workspace& workspace, std::string path)
    : DocumentWindow(workspace, shell::DocumentType::Log),
      document_(LogDocument::Open(path)),
      list_(new LogList(*this))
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
            [this](QTreeWidgetItem* item) { OpenJob(*item, true); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &LogWindow::OnActivated);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(list_);
    setFocusProxy(list_);

    for (std::size_t i = 0; i < document_.log.jobs.size(); ++i)
        ids_.push_back(nextId_++);
    Fill();

    ui::CommandTable& commands = Commands();
    const auto selected = [this] { return !list_->selectedItems().isEmpty(); };
    const auto one = [this] { return list_->selectedItems().size() == 1; };
    commands.Add({.id = command::AddJobFiles,
                  .text = "&Add Job Files...",
                  .icon = "add-files",
                  .run = [this] { AskAddJobFiles(false); }});
    commands.Add({.id = command::InsertJobFiles,
                  .text = "&Insert Job Files...",
                  .shortcut = QKeySequence(Qt::Key_Insert),
                  .run = [this] { AskAddJobFiles(true); }});
    commands.Add({.id = command::DeleteJobs,
                  .text = "&Delete Jobs",
                  .icon = "delete",
                  .shortcut = QKeySequence::Delete,
                  .run = [this] { DeleteSelected(); },
                  .enabled = selected});
    commands.Add({.id = command::EditInstructions,
                  .text = "Edit &Instructions...",
                  .run = [this] { EditText(false); },
                  .enabled = one});
    commands.Add({.id = command::EditProject,
                  .text = "Edit &Project...",
                  .run = [this] { EditText(true); },
                  .enabled = one});
    commands.Add({.id = command::RenameJobFile,
                  .text = "&Rename Job File...",
                  .shortcut = QKeySequence(Qt::Key_F2),
                  .run = [this] { StartRename(); },
                  .enabled = one});
    AddTextExportCommands(commands, [this](char separator) { AskExport(separator); });
    commands.Add({.id = cmd::Print,
                  .text = "&Print...",
                  .icon = "print",
                  .shortcut = QKeySequence::Print,
                  .run = [this] { AskPrint(false); }});
    commands.Add(
        {.id = cmd::PrintPreview, .text = "Print Pre&view", .run = [this] { AskPrint(true); }});
    commands.Add({.id = command::HideColumn, .text = "&Hide Column", .run = [this] {
                      list_->setColumnWidth(menuColumn_, 0);
                  }});
    commands.Add({.id = command::RestoreColumn, .text = "Restore Column &Width", .run = [this] {
                      list_->setColumnWidth(menuColumn_, Widths[menuColumn_]);
                  }});
    commands.Add(
        {.id = command::RestoreColumns, .text = "Restore &All Column Widths", .run = [this] {
             for (int column = 0; column < ColumnCount; ++column)
                 list_->setColumnWidth(column, Widths[column]);
         }});
    commands.Add({.id = command::SaveSettings, .text = "Sa&ve Settings Now", .run = [this] {
                      shell::Station& station = GetStation();
                      SaveGlobalSettings(station.Tree(), station.Values());
                      station.Tree().Save();
                      QApplication::beep();
                  }});
    OfferSaving([this](const std::string& target) { Write(target); });
    Bars().menus.push_back(
        {"&File",
         {command::ExportComma, command::ExportTab, ui::Separator, cmd::Print, cmd::PrintPreview}});
    Bars().menus.push_back(
        {"&Log",
         {command::AddJobFiles, command::InsertJobFiles, command::DeleteJobs, ui::Separator,
          command::EditProject, command::EditInstructions, command::RenameJobFile, ui::Separator,
          command::RestoreColumns, command::SaveSettings}});
    Bars().toolBar = {command::AddJobFiles, command::DeleteJobs, ui::Separator, cmd::Print};
}

LogWindow::~LogWindow() = default;

QTreeWidget& LogWindow::List() const
{
    return *list_;
}

void LogWindow::OnActivated()
{
    // The information bar tells about the one selected job as the log has it, also when its file
    // has gone.
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    // While rows are removed, the list may still select one whose job has gone.
    const std::size_t row = selected.size() == 1 ? RowOf(*selected.front()) : ids_.size();
    if (row < document_.log.jobs.size())
        jobs::JobFeature::Of(GetWorkspace())
            .ShowInInfoBar(DescribeLogEntry(document_.log.jobs[row]));
    else
        GetWorkspace().ClearInfoBar();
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
    set(DateColumn, LoggedTimeText(job.JobTime, "%x %I:%M %p"));
    set(DueColumn, DueText(job));
    set(SetsColumn, std::to_string(job.Sets));
    set(SheetsColumn, std::to_string(job.Sheets));
    set(FeetColumn, platform::LocalNumber(job.SquareFeet, 3));
    set(MetresColumn, platform::LocalNumber(job.SquareMetres, 3));
    set(MediaColumn, MediaName(job.MediaCode));
    set(InstructionsColumn, job.Instructions);
    item->setData(DateColumn, SortRole, static_cast<double>(job.JobTime));
    item->setData(SetsColumn, SortRole, static_cast<double>(job.Sets));
    item->setData(SheetsColumn, SortRole, static_cast<double>(job.Sheets));
    item->setData(FeetColumn, SortRole, job.SquareFeet);
    item->setData(MetresColumn, SortRole, job.SquareMetres);
    item->setData(ProjectColumn, IdRole, QVariant::fromValue<qulonglong>(row.id));
    item->setToolTip(ProjectColumn, QString::fromStdString(job.JobPath));
    item->setIcon(ProjectColumn, ui::LoadIcon(RowIcon(job)));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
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

QTreeWidgetItem* LogWindow::Insert(LogJobHeader job, std::optional<int> position)
{
    ids_.push_back(nextId_++);
    QTreeWidgetItem* item = MakeItem({ids_.back(), job});
    document_.log.jobs.push_back(std::move(job));
    if (position && *position <= list_->topLevelItemCount())
        list_->insertTopLevelItem(*position, item);
    else
        list_->addTopLevelItem(item);
    Changed();
    return item;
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

LogJobHeader& LogWindow::JobOf(const QTreeWidgetItem& item)
{
    return document_.log.jobs.at(RowOf(item));
}

std::vector<std::size_t> LogWindow::SelectedRows() const
{
    std::vector<std::size_t> rows;
    for (const QTreeWidgetItem* item : list_->selectedItems()) {
        if (const std::size_t row = RowOf(*item); row < document_.log.jobs.size())
            rows.push_back(row);
    }
    std::ranges::sort(rows);
    return rows;
}

std::vector<QTreeWidgetItem*> LogWindow::SelectedItems() const
{
    // In the order shown.
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        if (list_->topLevelItem(i)->isSelected())
            items.push_back(list_->topLevelItem(i));
    }
    return items;
}

void LogWindow::Changed()
{
    modified_ = true;
    UpdateTitle();
}

void LogWindow::AddJobFile(const std::string& path, std::optional<int> position)
{
    Insert(JobFromJobFile(path), position);
}

void LogWindow::AddJobFiles(const std::vector<std::string>& paths, std::optional<int> position)
{
    for (const std::string& path : paths) {
        try {
            AddJobFile(path, position);
        } catch (const platform::Error& error) {
            platform::Tell(error.GetMessage());
        }
    }
}

void LogWindow::AskAddJobFiles(bool insert)
{
    std::optional<int> position = 0;
    if (insert) {
        QTreeWidgetItem* current = list_->currentItem();
        position = current ? std::optional(list_->indexOfTopLevelItem(current)) : std::nullopt;
    }
    AddJobFiles(ui::PromptOpenFiles(
                    this, {.title = "Add Job Files", .filter = "Jobs|*.job|All files|*.*||"}),
                position);
}

void LogWindow::RemoveRows(const std::vector<QTreeWidgetItem*>& items)
{
    std::vector<std::size_t> rows;
    for (const QTreeWidgetItem* item : items)
        rows.push_back(RowOf(*item));
    std::ranges::sort(rows);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        document_.log.jobs.erase(document_.log.jobs.begin() + static_cast<std::ptrdiff_t>(*row));
        ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(*row));
    }
    for (QTreeWidgetItem* item : items)
        delete item;
    Changed();
}

void LogWindow::DeleteSelected()
{
    const std::vector<QTreeWidgetItem*> items = SelectedItems();
    if (items.empty())
        return;
    const platform::Message question = items.size() == 1
                                           ? msg::AskDeleteLogJob(JobOf(*items[0]).Project)
                                           : msg::AskDeleteLogJobs(items.size());
    if (platform::Ask(question, platform::Buttons::OkCancel, platform::Icon::Warning) !=
        platform::Answer::Ok)
        return;
    RemoveRows(items);
}

void LogWindow::TransferSelected(LogWindow& target, bool copy, std::optional<int> position)
{
    const std::vector<QTreeWidgetItem*> items = SelectedItems();
    if (items.empty() || (&target == this && !copy))
        return;
    // Copies first: the target may be this window.
    std::vector<LogJobHeader> jobs;
    for (const QTreeWidgetItem* item : items)
        jobs.push_back(JobOf(*item));
    for (LogJobHeader& job : jobs) {
        target.Insert(std::move(job), position);
        if (position)
            ++*position;
    }
    if (!copy)
        RemoveRows(items);
}

void LogWindow::RenameJobFile(QTreeWidgetItem& item, const std::string& name)
{
    LogJobHeader& job = JobOf(item);
    const std::string from = job.JobPath;
    std::string to = platform::JoinPath(platform::FolderOf(from), name);
    if (platform::FileNameOf(to) != name)
        throw platform::Error(msg::CannotRenameJobFile(from, "The name is not a file name."));
    if (platform::ExtensionOf(name).empty())
        to += platform::ExtensionOf(from);
    try {
        platform::MoveFile(from, to, platform::IfExists::Fail);
    } catch (const platform::Error& error) {
        throw platform::Error(msg::CannotRenameJobFile(from, error.what()));
    }
    job.JobPath = to;
    item.setToolTip(ProjectColumn, QString::fromStdString(to));
    Changed();
}

void LogWindow::StartRename()
{
    if (QTreeWidgetItem* item = list_->currentItem())
        list_->editItem(item, ProjectColumn);
}

std::string LogWindow::PathOfRow(int row)
{
    QTreeWidgetItem* item = list_->topLevelItem(row);
    return item ? JobOf(*item).JobPath : "";
}

void LogWindow::FinishRename(std::uint64_t id, const std::string& name)
{
    // The row may have gone, or moved, while the question was open.
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < list_->topLevelItemCount() && !item; ++i) {
        if (list_->topLevelItem(i)->data(ProjectColumn, IdRole).toULongLong() == id)
            item = list_->topLevelItem(i);
    }
    if (!item)
        return;
    const std::string path = JobOf(*item).JobPath;
    if (name.empty() || name == platform::FileNameOf(path))
        return;
    if (platform::Ask(msg::AskRenameJobFile(path, name), platform::Buttons::OkCancel,
                      platform::Icon::Question) != platform::Answer::Ok)
        return;
    try {
        RenameJobFile(*item, name);
    } catch (const platform::Error& error) {
        platform::Tell(error.GetMessage());
    }
}

void LogWindow::EditText(bool project)
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    LogJobHeader& job = JobOf(*item);
    std::string& field = project ? job.Project : job.Instructions;
    const auto text = shell::AskText(this, project ? "Project" : "Instructions",
                                     project ? "&Project:" : "&Instructions:", field);
    if (!text)
        return;
    field = *text;
    item->setText(project ? ProjectColumn : InstructionsColumn, QString::fromStdString(field));
    Changed();
}

void LogWindow::OpenJob(QTreeWidgetItem& item, bool asLogged)
{
    LogJobHeader& job = JobOf(item);
    std::string path = job.JobPath;
    if (path.empty())
        return;
    // A printed job that the operator has opened is marked so.
    if (asLogged && job.EntryKind == EntryKind::Printed) {
        job.EntryKind = EntryKind::Opened;
        item.setIcon(ProjectColumn, ui::LoadIcon(RowIcon(job)));
        Changed();
    }
    if (asLogged && platform::ExtensionOf(path).empty())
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
    const ui::FilePrompt prompt{.title = "Export the Job Log",
                                .filter = TextExportFilter(),
                                .start = platform::FolderOf(Path()),
                                .defaultExtension = "txt"};
    if (const auto path = ui::PromptSaveFile(this, prompt))
        ExportText(*path, separator);
}

QTreeWidgetItem* LogWindow::SelectedRow() const
{
    QTreeWidgetItem* current = list_->currentItem();
    if (current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void LogWindow::PrintReports(QPrinter& printer, bool preview)
{
    if (QTreeWidgetItem* row = SelectedRow()) {
        // A selected job is printed as the information bar tells of it.
        jobs::JobFeature& jobs = jobs::JobFeature::Of(GetWorkspace());
        jobs.ShowInInfoBar(DescribeLogEntry(JobOf(*row)));
        PrintInfoBarPage(jobs.InfoBar(), printer);
        return;
    }
    // A page range counts rows as they are shown.
    const int from = preview ? 0 : printer.fromPage();
    const int to = printer.toPage();
    std::vector<const LogJobHeader*> jobs;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        if (from == 0 || (i + 1 >= from && i + 1 <= to))
            jobs.push_back(&JobOf(*list_->topLevelItem(i)));
    }
    PrintJobReports(platform::FileNameOf(Path()), jobs, printer, preview);
}

void LogWindow::AskPrint(bool preview)
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    if (preview) {
        QPrintPreviewDialog dialog(printer_.get(), this);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* printer) { PrintReports(*printer, true); });
        ui::RunModal(dialog);
        return;
    }
    QPrintDialog dialog(printer_.get(), this);
    dialog.setMinMax(1, SelectedRow() ? 1 : std::max(1, list_->topLevelItemCount()));
    if (ui::RunModal(dialog) == QDialog::Accepted)
        PrintReports(*printer_);
}

void LogWindow::ShowContextMenu(QPoint at)
{
    menuColumn_ = std::max(0, list_->header()->logicalIndexAt(at.x()));
    ui::MenuItems items{command::AddJobFiles, command::InsertJobFiles};
    if (!list_->selectedItems().isEmpty()) {
        items.insert(items.end(), {command::DeleteJobs, ui::Separator, command::EditProject,
                                   command::EditInstructions, command::RenameJobFile});
    }
    items.insert(items.end(), {ui::Separator, cmd::Print, ui::Separator, command::HideColumn,
                               command::RestoreColumn, command::RestoreColumns});
    Commands().Popup(std::move(items), list_->viewport()->mapToGlobal(at), this);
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
    const std::vector<std::size_t> rows = SelectedRows();
    const std::size_t count = document_.log.jobs.size();
    if (rows.size() == 1) {
        const LogJobHeader& job = document_.log.jobs[rows[0]];
        const auto file = platform::GetFileInfo(job.JobPath);
        if (!file)
            return {
                {.text = "    "}, {.text = "    ", .width = 110}, {.text = "    ", .width = 50}};
        QTreeWidgetItem* current = list_->selectedItems().front();
        return {{.text = msg::LogStatusArea(job.JobPath, platform::LocalNumber(job.SquareFeet, 3),
                                            platform::LocalNumber(job.SquareMetres, 3))},
                {.text = msg::LogStatusPosition(list_->indexOfTopLevelItem(current) + 1, count),
                 .width = 110},
                {.text = ui::ToQt(records::FileSizeText(file->size)), .width = 50}};
    }
    double feet = 0;
    double metres = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (rows.empty() || std::ranges::binary_search(rows, i)) {
            feet += document_.log.jobs[i].SquareFeet;
            metres += document_.log.jobs[i].SquareMetres;
        }
    }
    const platform::Message area =
        msg::LogStatusTotal(platform::LocalNumber(feet, 3), platform::LocalNumber(metres, 3));
    if (rows.empty())
        return {{.text = area}};
    return {{.text = area},
            {.text = msg::LogStatusSelected(rows.size(), count), .width = 110},
            {.text = "    ", .width = 50}};
}

} // namespace shopfloor::logs
