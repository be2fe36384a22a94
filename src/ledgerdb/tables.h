// The four tables of an accounting file: each column once, with the record field that it holds.
#pragma once

#include "ledgerdb/client/accounting_records.h"
#include "ledgerdb/database.h"

namespace ledgerdb {

enum class Table { AccountingInformation, ExtendedAccounting, SetAccounting, ZKPLog };

/// A job record is one row in each of these, under one key.
inline constexpr std::array JobTables = {Table::AccountingInformation, Table::ExtendedAccounting,
                                         Table::SetAccounting};

inline constexpr std::string_view KeyColumn = "Key";

/// The job tables as one, for the FROM of a query.
inline constexpr std::string_view JoinedTables =
    "SetAccounting JOIN AccountingInformation ON AccountingInformation.[Key] = SetAccounting.[Key] "
    "JOIN ExtendedAccounting ON ExtendedAccounting.[Key] = SetAccounting.[Key]";

/// A column, tied to a field of one record.
struct BoundColumn {
    /// Nothing, for a column that is never written. The 64-bit number is a time.
    using Field = std::variant<std::monostate, int*, std::uint16_t*, JobKind*, std::int64_t*,
                               double*, std::string*>;

    Column column;
    Field field;
    int textLimit = 0; ///< The longest text that is stored whole.

    /// The field as the column stores it; a time of 0 is Null.
    [[nodiscard]] Value Get() const;
    /// Null gives 0 or an empty text.
    void Set(const Value& value) const;
    /// Neither 0, nor NaN, nor empty.
    [[nodiscard]] bool IsGiven() const;
};

using BoundRow = std::vector<BoundColumn>;

struct Index {
    std::string_view name;
    Table table;
    std::string_view columns;
    bool unique = false;
};

[[nodiscard]] std::string NameOf(Table table);
[[nodiscard]] std::vector<Column> ColumnsOf(Table table);
[[nodiscard]] std::span<const Index> Indexes();

/// The columns of one of the JobTables, in their order.
[[nodiscard]] BoundRow BindRow(Table table, AccountingJobRecord& job);
/// The columns of ZKPLog.
[[nodiscard]] BoundRow BindRow(AccountingSetRecord& entry);

} // namespace ledgerdb
