#include "controls/reportwriter/export_files.h"

#include "ledgerdb/reports/custom_query.h"
#include "ledgerdb/reports/value_text.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/text.h"
#include "uistrings/report_writer.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace controls::reportwriter {

namespace {

/// None for a day that the calendar lacks, such as 30 February.
std::optional<Day> OnCalendar(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const platform::SystemTime time{.year = static_cast<std::uint16_t>(year),
                                    .month = static_cast<std::uint16_t>(month),
                                    .day = static_cast<std::uint16_t>(day)};
    if (!platform::ToOleDate(time))
        return std::nullopt;
    return Day{year, month, day};
}

} // namespace

std::optional<Day> ReadDay(std::string_view text)
{
    const std::string trimmed(platform::Trim(text));
    int month = 0;
    int day = 0;
    int year = 0;
    char first = 0;
    char second = 0;
    std::istringstream plain(trimmed);
    plain.imbue(std::locale::classic());
    const bool slashed =
        plain >> month >> first >> day >> second >> year && first == '/' && second == '/';
    if (slashed) {
        if (const auto read = OnCalendar(year, month, day))
            return read;
    }
    // As the user's locale writes dates.
    try {
        std::istringstream local(trimmed);
        local.imbue(std::locale(""));
        std::tm parts{};
        local >> std::get_time(&parts, "%x");
        if (local.fail())
            return std::nullopt;
        const auto read = OnCalendar(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
        // A locale that writes the day first would make "13/1/2004" 13 January while "3/1/2004"
        // is 1 March above: one form read two ways. Month/day/year that names no day is refused
        // rather than taken with its day and month exchanged.
        if (read && slashed && read->month == day && read->day == month)
            return std::nullopt;
        return read;
    } catch (const std::runtime_error&) {
    }
    return std::nullopt;
}

namespace {

namespace reports = ledgerdb::reports;
using ledgerdb::ColumnType;
using ledgerdb::Value;
using ledgerdb::Values;

constexpr std::string_view NoCondition = "none";
constexpr std::string_view EqualWord = "IS";
constexpr std::string_view XmlHead = "<?xml version=\"1.0\" ?>\n<root>\n";

/// The six fields that make an account group, in the order of their tests.
constexpr std::array<std::string_view, 6> GroupFields = {"AccountNumber", "UserId",   "UserName",
                                                         "Company",       "PONumber", "Project"};
/// The order of the lines of a group in "admin.xml".
constexpr std::array<std::size_t, 6> AdminOrder = {4, 0, 3, 5, 2, 1};

std::string Markup(const Value& value)
{
    return reports::FormatFieldText(value, reports::TextForm::Markup);
}

/// The table's own spelling of a field that the page named, in any letter case.
std::optional<ledgerdb::Column> FieldOf(const ledgerdb::QueryResult& table, std::string_view name)
{
    if (const auto index = table.IndexOf(name))
        return table.columns[*index];
    return std::nullopt;
}

Value DayValue(const Day& day, int offset)
{
    platform::SystemTime time{.year = static_cast<std::uint16_t>(day.year),
                              .month = static_cast<std::uint16_t>(day.month),
                              .day = static_cast<std::uint16_t>(day.day)};
    // ReadDay gives only days of the calendar.
    return Value(Value::Date{platform::ToOleDate(time).value() + offset});
}

struct Condition {
    std::string sql; ///< Empty for none.
    Values parameters;
};

/// The query once every name in it is the table's: its fields in the table's spelling, and its
/// condition as SQL with bound values.
struct CheckedQuery {
    std::vector<std::string> fields;
    Condition condition;
};

/// Names from the page stand in the queries only as names of the table.
CheckedQuery Check(ledgerdb::Database& database, const ExportQuery& query)
{
    const std::vector<std::string> names = database.ColumnNames(query.table);
    if (names.empty())
        throw platform::Error(msg::ReportTableUnknown(query.table));
    const ledgerdb::QueryResult table =
        database.Select(fmt::format("SELECT * FROM {} LIMIT 0", reports::QuotedName(query.table)));
    std::vector<std::string> fields;
    for (const std::string& field : query.fields) {
        const auto column = FieldOf(table, field);
        if (!column)
            throw platform::Error(msg::ReportFieldUnknown(field, query.table));
        fields.push_back(column->name);
    }
    if (!FieldOf(table, "Key"))
        throw platform::Error(msg::ReportFieldUnknown("Key", query.table));

    Condition condition;
    if (query.conditionField != NoCondition) {
        const auto column = FieldOf(table, query.conditionField);
        if (!column)
            throw platform::Error(msg::ReportFieldUnknown(query.conditionField, query.table));
        const bool equal = query.conditionOperator == EqualWord;
        const std::string name = reports::QuotedName(column->name);
        if (column->type == ColumnType::Text) {
            condition = {fmt::format("{} {} ?", name, equal ? "=" : "<>"),
                         {Value(query.conditionValue)}};
        } else if (column->type == ColumnType::Date) {
            const auto day = ReadDay(query.conditionValue);
            if (!day)
                throw platform::Error(
                    msg::ReportConditionValue(query.conditionValue, column->name));
            condition = {equal ? fmt::format("({0} >= ? AND {0} < ?)", name)
                               : fmt::format("({0} < ? OR {0} >= ?)", name),
                         {DayValue(*day, 0), DayValue(*day, 1)}};
        } else {
            double number = 0;
            const std::string text(platform::Trim(query.conditionValue));
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size() || text.empty())
                throw platform::Error(
                    msg::ReportConditionValue(query.conditionValue, column->name));
            condition = {fmt::format("{} {} ?", name, equal ? "=" : "<>"), {Value(number)}};
        }
    }

    return {std::move(fields), std::move(condition)};
}

/// The template followed by a table of the fields, each bound to its element of "detail.xml".
std::string PageOf(std::string_view head, const std::vector<std::string>& fields)
{
    std::string page(head);
    page += "<THEAD><tr>";
    for (const std::string& field : fields)
        page += fmt::format("<th bgcolor=\"#669999\"> {} </th>", reports::EscapeMarkup(field));
    page += "</tr></THEAD><tr>";
    for (const std::string& field : fields) {
        page += fmt::format(
            "<td  bgcolor=\"#EEFFEE\" bordercolor=\"#669999\"> <SPAN DATAFLD=\"{}\"></SPAN> </td>",
            reports::EscapeMarkup(field));
    }
    page += "</tr></table></body></html>";

    return page;
}

/// "admin.xml" with every account group of the sets, and "detail.xml" with the chosen fields of
/// the sets of each group that meet the condition.
ExportFiles GroupFiles(ledgerdb::Database& database, const std::string& table,
                       const CheckedQuery& checked)
{
    const std::vector<std::string>& fields = checked.fields;
    const Condition& condition = checked.condition;
    std::string groupList;
    for (std::string_view field : GroupFields)
        groupList += std::string(groupList.empty() ? "" : ", ") + std::string(field);
    const ledgerdb::QueryResult groups = database.Select(
        fmt::format("SELECT DISTINCT {0} FROM SetAccounting ORDER BY {0}", groupList));
    const std::size_t total = groups.rows.size();

    std::string detailSelect;
    for (const std::string& field : fields)
        detailSelect += (detailSelect.empty() ? "" : ", ") + reports::QuotedName(field);
    const std::string detailQuery = detailSelect.empty()
                                        ? std::string()
                                        : fmt::format("SELECT {} FROM {} WHERE \"Key\" = ?",
                                                      detailSelect, reports::QuotedName(table));

    // The keys of every group at once, numbered as the groups are: one pass over the table, not
    // one for each group.
    std::string keySql = fmt::format(
        "SELECT rec, Key FROM (SELECT DENSE_RANK() OVER (ORDER BY {}) - 1 AS rec, Key FROM "
        "SetAccounting)",
        groupList);
    Values keyParameters;
    if (!condition.sql.empty()) {
        keySql += fmt::format(" WHERE Key IN (SELECT \"Key\" FROM {} WHERE {})",
                              reports::QuotedName(table), condition.sql);
        keyParameters = condition.parameters;
    }
    keySql += " ORDER BY rec, Key";
    const ledgerdb::QueryResult allKeys = database.Select(keySql, keyParameters);
    std::vector<Values> keysOf(total);
    for (const Values& row : allKeys.rows) {
        const auto rec = static_cast<std::size_t>(ledgerdb::IntegerOf(row[0]));
        if (rec < total)
            keysOf[rec].push_back(row[1]);
    }

    std::string admin(XmlHead);
    std::string detail(XmlHead);
    for (std::size_t rec = 0; rec < total; ++rec) {
        const Values& group = groups.rows[rec];
        const Values& keys = keysOf[rec];

        admin += fmt::format("<Accounting rec=\"{}\">\n<det><num>{}</num><total>{}</total>", rec,
                             rec + 1, total);
        for (std::size_t line : AdminOrder) {
            admin +=
                fmt::format("<{0}_admin>{1}</{0}_admin>\n", GroupFields[line], Markup(group[line]));
        }
        admin += "</det>\n</Accounting>\n";

        if (keys.empty()) {
            detail += fmt::format("<Accounting rec=\"{}\"><det></det></Accounting>\n", rec);
            continue;
        }
        detail += fmt::format("<Accounting rec=\"{}\">", rec);
        for (const Value& key : keys) {
            detail += "<det>";
            if (!detailQuery.empty()) {
                const ledgerdb::QueryResult rows = database.Select(detailQuery, {key});
                if (!rows.rows.empty()) {
                    for (std::size_t i = 0; i < fields.size(); ++i)
                        detail +=
                            fmt::format("<{0}>{1}</{0}>\n\n", fields[i], Markup(rows.rows[0][i]));
                }
            }
            detail += "</det>";
        }
        detail += "</Accounting>";
    }
    admin += "</root>";
    detail += "</root>";

    return {.admin = std::move(admin), .detail = std::move(detail)};
}

} // namespace

ExportFiles BuildExport(ledgerdb::Database& database, const ExportQuery& query,
                        std::string_view templateText)
{
    const CheckedQuery checked = Check(database, query);
    ExportFiles files = GroupFiles(database, query.table, checked);
    files.page = PageOf(templateText, checked.fields);
    return files;
}

} // namespace controls::reportwriter
