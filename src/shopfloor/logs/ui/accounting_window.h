// The accounting database view: the rows of one accounting file in a grid page, with their
// exports. It only reads the file.
#pragma once

#include "ledgerdb/reports/accounting_view.h"
#include "shopfloor/shell/ui/document_window.h"

namespace shopfloor::logs {

class BrowserView;

class AccountingWindow final : public shell::DocumentWindow {
    Q_OBJECT
public:
    /// Throws when the file cannot be read, holds no sets, or the page cannot be made.
    AccountingWindow(shell::Workspace& workspace, std::string databasePath);
    ~AccountingWindow() override;

    std::string Path() const override { return databasePath_; }
    QSize sizeHint() const override { return {1000, 640}; }

    /// Writes the current rows as XML or delimited text, whole or not at all; throws.
    void Export(const std::string& path, std::optional<char> separator) const;
    [[nodiscard]] const std::string& PageFile() const { return pageFile_; }
    [[nodiscard]] BrowserView& Browser() const { return *browser_; }

private:
    [[nodiscard]] ledgerdb::reports::ViewKind Kind() const;
    [[nodiscard]] ledgerdb::QueryResult ReadRows() const;
    void AskExport(std::optional<char> separator);

    std::string databasePath_;
    std::string pageFile_;
    BrowserView* browser_;
};

} // namespace shopfloor::logs
