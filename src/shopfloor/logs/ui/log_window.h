// The job log window: one job log as a sortable list, a row for each logged job.
#pragma once

#include "shopfloor/logs/log_document.h"
#include "shopfloor/shell/ui/document_window.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace shopfloor::logs {

class LogWindow final : public shell::DocumentWindow {
    Q_OBJECT
public:
    LogWindow(shell::Workspace& workspace, std::string path);

    std::string Path() const override { return document_.Path(); }
    bool IsModified() const override { return modified_; }
    std::vector<shell::StatusPane> StatusPanes() const override;
    QSize sizeHint() const override { return {900, 420}; }

    [[nodiscard]] const LogDocument& Document() const { return document_; }
    [[nodiscard]] QTreeWidget& List() const { return *list_; }

    /// Reads a job file into a new row, at `position` or at the end; throws for a file that is
    /// no job, and adds nothing then.
    void AddJobFile(const std::string& path, std::optional<int> position);
    /// Removes the selected rows' jobs from the log.
    void DeleteSelected();
    void ExportText(const std::string& path, char separator) const;

private:
    struct Row {
        std::uint64_t id;
        LogJobHeader job;
    };

    void Fill();
    QTreeWidgetItem* MakeItem(const Row& row) const;
    void Sort(int column);
    [[nodiscard]] std::vector<std::size_t> SelectedRows() const;
    [[nodiscard]] std::size_t RowOf(const QTreeWidgetItem& item) const;
    void EditText(bool project);
    void OpenJob(QTreeWidgetItem& item);
    void AskAddJobFiles(bool insert);
    void AskExport(char separator);
    void Changed();
    void Write(const std::string& path);

    LogDocument document_;
    std::vector<std::uint64_t> ids_; ///< One for each job of the document, in its order.
    std::uint64_t nextId_ = 1;
    QTreeWidget* list_;
    int lastSorted_ = -1;
    bool modified_ = false;
};

} // namespace shopfloor::logs
