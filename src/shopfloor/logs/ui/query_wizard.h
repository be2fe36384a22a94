// The wizard that makes or changes one custom query: its database, columns, sort column,
// criterion and name.
#pragma once

#include "ledgerdb/reports/custom_query.h"
#include "ledgerdb/reports/value_text.h"

#include <QWizard>

#include <optional>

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

} // namespace shopfloor::logs
