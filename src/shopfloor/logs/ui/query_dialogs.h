// The custom query windows: the dialog that lists, runs and manages the queries of the query
// folder, and the wizard that makes or changes one query.
#pragma once

#include "ledgerdb/reports/custom_query.h"
#include "ledgerdb/reports/query_folder.h"

#include <QDialog>
#include <QWizard>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace shopfloor {
struct LogValues;
}

namespace shopfloor::logs {

/// The join that the accounting settings keep rows for; none without database logging.
[[nodiscard]] std::optional<int> JoinOfSettings(const LogValues& log);

/// Fills in one query in place: its database, columns, sort column, criterion and name.
class QueryWizard final : public QWizard {
    Q_OBJECT
public:
    enum PageId { DatabasePage, ColumnsPage, SortPage, CriterionPage, NamePage };

    QueryWizard(ledgerdb::reports::CustomQuery& query, const LogValues& log,
                ledgerdb::reports::PaperNames papers, QWidget* parent = nullptr);

    [[nodiscard]] ledgerdb::reports::CustomQuery& Query() const { return query_; }
    [[nodiscard]] const LogValues& Log() const { return log_; }
    [[nodiscard]] const ledgerdb::reports::PaperNames& Papers() const { return papers_; }
    /// The database that the first page chose; throws DatabaseError when it cannot be read.
    [[nodiscard]] ledgerdb::Database OpenDatabase() const;
    [[nodiscard]] bool RunNow() const;

private:
    ledgerdb::reports::CustomQuery& query_;
    const LogValues& log_;
    ledgerdb::reports::PaperNames papers_;
};

class CQueryReportDlg final : public QDialog {
    Q_OBJECT
public:
    /// Shows a query's page; by default in the report dialog.
    using ShowPage = std::function<void(const std::string& title, const std::string& page)>;

    CQueryReportDlg(const LogValues& log, ledgerdb::reports::PaperNames papers,
                    QWidget* parent = nullptr);
    ~CQueryReportDlg() override;

    [[nodiscard]] QListWidget& List() const { return *list_; }
    [[nodiscard]] const ledgerdb::reports::QueryFolder& Folder() const { return *folder_; }
    void SetShowPage(ShowPage show) { show_ = std::move(show); }

    /// Runs the selected query into its page and shows that; throws on failure, showing nothing.
    void RunSelected();
    void NewQuery();
    void EditSelected();
    void ImportQuery(const std::string& path);
    void ExportSelected(const std::string& path);
    void DeleteSelected();

private:
    [[nodiscard]] int Selected() const;
    void Fill(int select);
    void ShowSelected();
    void Report(const std::function<void()>& action);

    const LogValues& log_;
    ledgerdb::reports::PaperNames papers_;
    std::unique_ptr<ledgerdb::reports::QueryFolder> folder_;
    ShowPage show_;
    QListWidget* list_;
    QLabel* fields_;
    QLabel* criterion_;
    QLabel* database_;
    std::vector<QPushButton*> needEntries_;
};

/// The folder of the custom queries, in the program folder.
[[nodiscard]] std::string QueryFolderPath();
/// Where a query's page is written.
[[nodiscard]] std::string QueryPagePath();

} // namespace shopfloor::logs
