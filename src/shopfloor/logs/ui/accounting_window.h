// The accounting database view: the rows of one accounting file in a grid page, with their
// exports. It only reads the file.
#pragma once

#include "ledgerdb/reports/accounting_view.h"
#include "shopfloor/logs/ui/browser_window.h"
#include "shopfloor/logs/ui/record_printer.h"

namespace shopfloor::logs {

class AccountingWindow final : public BrowserWindow {
    Q_OBJECT
public:
    /// Throws when the file cannot be read, holds no sets, or the page cannot be made.
    AccountingWindow(shell::Workspace& workspace, std::string databasePath);
    ~AccountingWindow() override;

    std::string Path() const override { return databasePath_; }
    QSize sizeHint() const override { return {1000, 640}; }

    /// Writes the current rows as XML or delimited text, whole or not at all; throws.
    void Export(const std::string& path, std::optional<char> separator) const;
    /// Reads the rows again and prints them; throws, before anything is printed, when the file
    /// cannot be read.
    void PrintRecords(QPagedPaintDevice& pages, RecordForm form) const;
    [[nodiscard]] const std::string& PageFile() const { return pageFile_; }

private:
    [[nodiscard]] ledgerdb::reports::ViewKind Kind() const;
    [[nodiscard]] ledgerdb::QueryResult ReadRows() const;
    void AskExport(std::optional<char> separator);
    void AskPrint();

    std::string databasePath_;
    std::string pageFile_;
};

} // namespace shopfloor::logs
