// The three files of an accounting export: "accttemp.html", the page that lays out the chosen
// fields, "admin.xml" with every account group, and "detail.xml" with the chosen fields of the
// sets of each group that meet the condition.
#pragma once

#include "ledgerdb/database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace controls::reportwriter {

/// What a page asks to export: a table, its fields and one condition.
struct ExportQuery {
    std::string table;
    std::vector<std::string> fields;
    std::string conditionField;    ///< "none" for no condition
    std::string conditionOperator; ///< "IS" means equal, anything else not equal
    std::string conditionValue;
};

struct ExportFiles {
    std::string page;
    std::string admin;
    std::string detail;
};

/// Checks every name of the query against the table and its condition's value against the
/// column's type, then builds the files, the page beginning with `templateText`. Throws, having
/// built nothing, at the first name or value that does not fit.
[[nodiscard]] ExportFiles BuildExport(ledgerdb::Database& database, const ExportQuery& query,
                                      std::string_view templateText);

/// A date that a page chose: month/day/year first, else as the user's locale writes dates. None
/// for a text that names no day of the calendar, such as "2/30/2004", and for month/day/year that
/// a locale writing the day first would read with the two exchanged, such as "13/1/2004".
struct Day {
    int year;
    int month;
    int day;
};
[[nodiscard]] std::optional<Day> ReadDay(std::string_view text);

} // namespace controls::reportwriter
