// A custom query: a saved report over one accounting database, with its columns, one criterion
// and one sort column, stored as a ".pqr" file. Columns are named by caption wherever an operator
// sees them, and only ever reach the SQL as columns of the chosen join.
#pragma once

#include "ledgerdb/database.h"
#include "ledgerdb/reports/value_text.h"

#include <optional>
#include <string>
#include <vector>

namespace ledgerdb::reports {

/// The three ways of joining the accounting tables that a query may use.
struct QueryJoin {
    std::string caption;
    std::string from;
};
[[nodiscard]] const std::vector<QueryJoin>& QueryJoins();

/// The symbols stored in a query file, with the words an operator sees.
struct CompareOperator {
    std::string_view symbol;
    std::string word;
};
[[nodiscard]] const std::vector<CompareOperator>& CompareOperators();
[[nodiscard]] std::string OperatorWord(std::string_view symbol);
[[nodiscard]] std::string OperatorSymbol(std::string_view word);

/// A column of a join, as the join's result names it.
struct JoinColumn {
    std::string name; ///< "SetAccounting.Key" where two tables have the column.
    std::string caption;
    ColumnType type = ColumnType::Text;
};

struct CustomQuery {
    std::string name;
    bool fixedDatabase = false; ///< Else the current month's database.
    std::string databasePath;
    std::string tableCaption;
    int joinIndex = -1;
    std::vector<std::string> selectedFields; ///< Captions.
    std::string sortField;                   ///< A caption; empty for none.
    std::string compareField;                ///< A caption; empty for none.
    std::string compareOperator;             ///< The word.
    std::string compareValue;                ///< As shown: names for coded columns.

    [[nodiscard]] bool HasCriterion() const
    {
        return !compareField.empty() && !compareOperator.empty() && !compareValue.empty();
    }
    bool operator==(const CustomQuery&) const = default;
};

/// A name for SQL: between double quotes, with each of its own doubled.
[[nodiscard]] std::string QuotedName(std::string_view name);

/// The current month's database, by the accounting library's folder and spelling.
[[nodiscard]] std::string CurrentMonthDatabase();

/// Reads a query file's text by its tags; its values are not escaped. A query that is not fixed
/// gets the current month's database. False when the header is missing or of a later version;
/// what could be read is kept.
bool ReadQueryFile(std::string_view text, CustomQuery& query);
[[nodiscard]] std::string WriteQueryFile(const CustomQuery& query);

/// The columns of a join, in the order of its result; throws DatabaseError.
[[nodiscard]] std::vector<JoinColumn> JoinColumns(Database& database, int joinIndex);

/// What the wizard offers for a criterion column: the operators and the distinct values, coded
/// columns by name.
struct CriterionChoices {
    std::vector<std::string> operators; ///< Words.
    std::vector<std::string> values;    ///< As stored.
};
[[nodiscard]] CriterionChoices LoadCriterionChoices(Database& database, int joinIndex,
                                                    std::string_view caption,
                                                    const PaperNames& papers);

/// Runs the query; throws DatabaseError, or platform::Error naming a column that the join lacks.
/// Coded columns come out by name.
struct QueryRows {
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> rows; ///< Markup, as the page shows them.
};
[[nodiscard]] QueryRows RunQuery(const CustomQuery& query, Database& database,
                                 const PaperNames& papers);

/// The page that shows the result; every text escaped.
[[nodiscard]] std::string QueryPage(const CustomQuery& query, const QueryRows& rows);

} // namespace ledgerdb::reports
