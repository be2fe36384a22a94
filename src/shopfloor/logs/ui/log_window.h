// The job log window: one job log as a sortable list, a row for each logged job.
#pragma once

#include "shopfloor/logs/log_document.h"
#include "shopfloor/shell/ui/document_window.h"

#include <memory>

class QPrinter;
class QTreeWidget;
class QTreeWidgetItem;

namespace shopfloor::logs {

class LogList;
class RenameDelegate;

class LogWindow final : public shell::DocumentWindow {
    Q_OBJECT
public:
    LogWindow(shell::Workspace& workspace, std::string path);
    ~LogWindow() override;

    std::string Path() const override { return document_.Path(); }
    bool IsModified() const override { return modified_; }
    std::vector<shell::StatusPane> StatusPanes() const override;
    QSize sizeHint() const override { return {900, 420}; }
    void OnActivated() override;

    [[nodiscard]] const LogDocument& Document() const { return document_; }
    [[nodiscard]] QTreeWidget& List() const;

    /// Reads a job file into a new row, at `position` or at the end; throws for a file that is
    /// no job, and adds nothing then.
    void AddJobFile(const std::string& path, std::optional<int> position);
    /// Removes the selected rows' jobs from the log, once the operator agrees.
    void DeleteSelected();
    void ExportText(const std::string& path, char separator) const;
    /// Gives the selected rows' jobs to another log window, before its row `position` or at its
    /// end. A move takes them out of this one; both documents are then modified.
    void TransferSelected(LogWindow& target, bool copy, std::optional<int> position);
    /// Renames the row's job file within its folder, keeping its extension when `name` has none;
    /// the log then names the new file. Throws, and changes nothing, when the file cannot move.
    void RenameJobFile(QTreeWidgetItem& item, const std::string& name);
    /// With a row selected, one page of what the information bar tells of its job; else the
    /// report of every job, of the printer's range of rows when it has one.
    void PrintReports(QPrinter& printer, bool preview = false);

private:
    friend class LogList;
    friend class RenameDelegate;
    struct Row {
        std::uint64_t id;
        LogJobHeader job;
    };

    void Fill();
    QTreeWidgetItem* MakeItem(const Row& row) const;
    QTreeWidgetItem* Insert(LogJobHeader job, std::optional<int> position);
    void Sort(int column);
    [[nodiscard]] std::vector<std::size_t> SelectedRows() const;
    [[nodiscard]] std::vector<QTreeWidgetItem*> SelectedItems() const;
    /// The row selected last, when any is selected.
    [[nodiscard]] QTreeWidgetItem* SelectedRow() const;
    [[nodiscard]] std::size_t RowOf(const QTreeWidgetItem& item) const;
    [[nodiscard]] LogJobHeader& JobOf(const QTreeWidgetItem& item);
    void RemoveRows(const std::vector<QTreeWidgetItem*>& items);
    void EditText(bool project);
    void OpenJob(QTreeWidgetItem& item, bool asLogged);
    void AskAddJobFiles(bool insert);
    void AddJobFiles(const std::vector<std::string>& paths, std::optional<int> position);
    /// Begins editing the current row's job file name in place.
    void StartRename();
    [[nodiscard]] std::string PathOfRow(int row);
    void FinishRename(std::uint64_t id, const std::string& name);
    void AskExport(char separator);
    void AskPrint(bool preview);
    void ShowContextMenu(QPoint at);
    void Changed();
    void Write(const std::string& path);

    LogDocument document_;
    std::vector<std::uint64_t> ids_; ///< One for each job of the document, in its order.
    std::uint64_t nextId_ = 1;
    LogList* list_;
    std::unique_ptr<QPrinter> printer_;
    int lastSorted_ = -1;
    int menuColumn_ = 0; ///< The column under the last right click.
    bool modified_ = false;
};

} // namespace shopfloor::logs
