// The accounting view's rows, and what is made of them: the grid page filled from its template,
// and the XML and delimited text exports.
#pragma once

#include "ledgerdb/database.h"
#include "ledgerdb/reports/column_captions.h"
#include "ledgerdb/reports/value_text.h"

#include <string>
#include <string_view>

namespace ledgerdb::reports {

/// Which tables the view joins; the logging settings choose.
enum class ViewKind {
    SetsWithJobs,    ///< SetAccounting with AccountingInformation.
    JobsWithOutputs, ///< AccountingInformation with ExtendedAccounting.
};

/// Every row of both tables under one key; a column that both have is named "Table.Column".
[[nodiscard]] QueryResult AccountingRows(Database& database, ViewKind kind);

/// What the grid page shows besides the rows.
struct GridPage {
    const ColumnCaptionMap& captions;
    const PaperNames& papers;
    std::string pageId; ///< The name of the table pair.
};

/// The template with its placeholders filled: "$$ROWS" (rows + 1), "$$FORMATSTRING" (captions),
/// "$$DATA" (a script array of rows), "$$DATEFEILDS" (where the dates lie among the shown
/// columns) and "$$PAGEID". Only the first placeholder of a line is replaced, and such a line is
/// not ended. Every text is escaped for a script string inside HTML.
[[nodiscard]] std::string FillGridPage(std::string_view templateText, const QueryResult& rows,
                                       const GridPage& page);

/// The text for a double-quoted script string that lies inside an HTML page.
[[nodiscard]] std::string EscapeScriptString(std::string_view text);

/// The rows as XML in ISO-8859-1, under <SetAccounting> or <SheetSetAccounting>.
[[nodiscard]] std::string AccountingXml(const QueryResult& rows, ViewKind kind,
                                        const PaperNames& papers);

/// A header line of column names, then a line for each row: each field quoted, with its quotes
/// doubled and followed by the separator, and each line ended by a line feed.
[[nodiscard]] std::string DelimitedText(const QueryResult& rows, char separator,
                                        const PaperNames& papers);

} // namespace ledgerdb::reports
