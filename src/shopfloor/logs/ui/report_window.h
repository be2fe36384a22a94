// The window of the accounting reports: it writes a report's XML into the program folder, and
// then shows the page beside it that reads it.
#pragma once

#include "ledgerdb/reports/report_writer.h"
#include "shopfloor/logs/ui/browser_window.h"

#include <QUrl>

namespace shopfloor::logs {

class ReportWindow final : public BrowserWindow {
    Q_OBJECT
public:
    explicit ReportWindow(shell::Workspace& workspace);

    /// The report's, or that of another page that it led to.
    platform::ui::Label Title() const override;
    QSize sizeHint() const override { return {900, 640}; }

    /// Writes the report of the database and shows it. When the report cannot be written, it
    /// throws and shows nothing, least of all an older report.
    void ShowReport(ledgerdb::reports::ReportKind kind, const std::string& databasePath);
    /// The database of the last company or project report, if any.
    [[nodiscard]] const std::string& DatabasePath() const { return databasePath_; }

private:
    platform::ui::Label title_;
    QUrl reportPage_;
    std::string databasePath_;
};

} // namespace shopfloor::logs
