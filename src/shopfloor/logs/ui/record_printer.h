// Prints the accounting view's rows as a boxed table: a line for each row, or with the detailed
// form a block of the row's contact, address and area details.
#pragma once

#include "ledgerdb/reports/accounting_view.h"

class QPagedPaintDevice;

namespace shopfloor::logs {

enum class RecordForm { Compact, Detailed };

/// Rows on one page.
[[nodiscard]] int RowsPerPage(RecordForm form, ledgerdb::reports::ViewKind kind);

/// Throws when the pages cannot be printed. No rows, no pages.
void PrintAccountingRecords(const ledgerdb::QueryResult& rows, ledgerdb::reports::ViewKind kind,
                            RecordForm form, const ledgerdb::reports::PaperNames& papers,
                            QPagedPaintDevice& pages);

} // namespace shopfloor::logs
