// The dialog that lists, runs and manages the custom queries of the query folder.
#pragma once

#include "ledgerdb/reports/query_folder.h"
#include "ledgerdb/reports/value_text.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace shopfloor {
struct LogValues;
}

namespace shopfloor::logs {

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
