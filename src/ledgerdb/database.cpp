#include "ledgerdb/database.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <utility>

namespace ledgerdb {
namespace {

constexpr int BusyTimeoutMilliseconds = 60'000;
constexpr std::uint64_t SmallestDatabase = 512;

constexpr std::pair<ColumnType, std::string_view> TypeNames[] = {
    {ColumnType::Byte, "TINYINT"},  {ColumnType::Integer, "SMALLINT"},
    {ColumnType::Long, "INTEGER"},  {ColumnType::Double, "DOUBLE"},
    {ColumnType::Date, "DATETIME"}, {ColumnType::Text, "VARCHAR"},
};

/// Takes type and size from a declaration; false when it is none of ours.
bool ReadDeclaration(const char* declared, Column& column)
{
    const std::string_view text = declared ? declared : "";
    for (const auto& [type, name] : TypeNames) {
        if (platform::StartsWithNoCase(text, name)) {
            column.type = type;
            column.size =
                platform::LeadingInteger(platform::TrimLeft(text.substr(name.size()), "("));
            return true;
        }
    }
    return false;
}

std::string DateText(Value::Date date)
{
    const auto time = platform::FromOleDate(date.days);
    if (!time)
        throw SQLite::Exception("a date is out of range", SQLITE_RANGE);
    return platform::FormatTime(*time, "%Y-%m-%d %H:%M:%S");
}

Value ParseDate(const char* text)
{
    platform::SystemTime time;
    std::sscanf(text, "%4hu-%2hu-%2hu %2hu:%2hu:%2hu", &time.year, &time.month, &time.day,
                &time.hour, &time.minute, &time.second);
    const auto days = platform::ToOleDate(time);
    return days ? Value(Value::Date{*days}) : Value(Value::Null{});
}

void Bind(SQLite::Statement& statement, const Values& parameters)
{
    for (int index = 0; const Value& value : parameters) {
        ++index;
        if (value.IsEmpty() || value.GetIf<Value::Null>())
            statement.bind(index);
        else if (const auto* text = value.GetIf<std::string>())
            statement.bind(index, *text);
        else if (const auto* date = value.GetIf<Value::Date>())
            statement.bind(index, DateText(*date));
        else if (const auto* real = value.GetIf<double>())
            statement.bind(index, *real);
        else
            statement.bind(index, IntegerOf(value));
    }
}

ColumnType TypeOfValue(const SQLite::Column& cell)
{
    if (cell.isInteger() && std::in_range<std::int32_t>(cell.getInt64()))
        return ColumnType::Long;
    return cell.isInteger() || cell.isFloat() ? ColumnType::Double : ColumnType::Text;
}

Value ReadCell(const SQLite::Column& cell, ColumnType type)
{
    switch (type) {
    case ColumnType::Byte: return static_cast<std::uint8_t>(cell.getInt());
    case ColumnType::Integer: return static_cast<std::int16_t>(cell.getInt());
    case ColumnType::Long: return cell.getInt();
    case ColumnType::Double: return cell.getDouble();
    case ColumnType::Date: return ParseDate(cell.getText());
    case ColumnType::Text: break;
    }
    return cell.getString();
}

int AllowOnlyReading(void*, int action, const char*, const char*, const char*, const char*)
{
    const bool reads = action == SQLITE_SELECT || action == SQLITE_READ ||
                       action == SQLITE_FUNCTION || action == SQLITE_RECURSIVE;
    return reads ? SQLITE_OK : SQLITE_DENY;
}

struct ResultShape {
    std::vector<Column> columns;
    std::vector<bool> declared;
};

/// Checks that `sql` is one statement that only reads, and finds its columns.
ResultShape Inspect(sqlite3* connection, const std::string& sql)
{
    sqlite3_stmt* prepared = nullptr;
    const char* rest = nullptr;
    sqlite3_set_authorizer(connection, AllowOnlyReading, nullptr);
    const int result = sqlite3_prepare_v2(connection, sql.c_str(), -1, &prepared, &rest);
    sqlite3_set_authorizer(connection, nullptr, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(prepared, sqlite3_finalize);
    if (result != SQLITE_OK)
        throw SQLite::Exception(connection, result);
    if (!prepared || !sqlite3_stmt_readonly(prepared) || !platform::Trim(rest).empty())
        throw SQLite::Exception("a query must be one SELECT statement", SQLITE_MISUSE);

    ResultShape shape;
    std::vector<std::string> tables;
    for (int i = 0; i < sqlite3_column_count(prepared); ++i) {
        Column column{sqlite3_column_name(prepared, i), ColumnType::Text};
        shape.declared.push_back(ReadDeclaration(sqlite3_column_decltype(prepared, i), column));
        shape.columns.push_back(std::move(column));
        const char* table = sqlite3_column_table_name(prepared, i);
        tables.emplace_back(table ? table : "");
    }
    QualifySharedNames(shape.columns, tables);
    return shape;
}

} // namespace

std::string Column::Declaration() const
{
    const auto name =
        std::ranges::find(TypeNames, type, [](auto& row) { return row.first; })->second;
    return type == ColumnType::Text ? fmt::format("{}({}) COLLATE NOCASE", name, size)
                                    : std::string(name);
}

Value DateValue(std::int64_t seconds)
{
    const auto days = platform::ToOleDate(platform::ToLocal(platform::FromUnixSeconds(seconds)));
    return days ? Value(Value::Date{*days}) : Value(Value::Null{});
}

std::int64_t SecondsOf(const Value& date)
{
    const auto* stored = date.GetIf<Value::Date>();
    const auto local = stored ? platform::FromOleDate(stored->days) : std::nullopt;
    const auto time = local ? platform::FromLocal(*local) : std::nullopt;
    return time ? platform::ToUnixSeconds(*time) : 0;
}

int IntegerOf(const Value& number)
{
    std::int32_t converted = 0;
    return number.ConvertTo(converted) == platform::S_OK ? converted : 0;
}

std::optional<std::size_t> QueryResult::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (platform::EqualsNoCase(columns[i].name, name))
            return i;
    }
    return std::nullopt;
}

void QualifySharedNames(std::vector<Column>& columns, const std::vector<std::string>& tables)
{
    std::map<std::string, int, platform::LessNoCase> uses;
    for (const Column& column : columns)
        ++uses[column.name];
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (uses[columns[i].name] > 1 && !tables[i].empty())
            columns[i].name = tables[i] + "." + columns[i].name;
    }
}

template <class Body>
auto Database::Translated(Body body)
{
    try {
        return body();
    } catch (const SQLite::Exception& error) {
        throw DatabaseError(fmt::format("Accounting database {}: {}.", path_, error.what()),
                            error.getErrorCode());
    }
}

Database::Database(const std::string& path, IfMissing ifMissing, Access access)
    : path_(platform::AbsolutePath(path))
{
    Translated([&] {
        // SQLite itself would take a file of one byte for an empty one.
        const auto existing = platform::GetFileInfo(path_);
        if (existing && existing->size > 0 && existing->size < SmallestDatabase)
            throw SQLite::Exception(sqlite3_errstr(SQLITE_NOTADB), SQLITE_NOTADB);

        // A reader opens for writing too, so that it can undo what a killed writer left; one
        // that only reports leaves that to the next writer.
        const int create = ifMissing == IfMissing::Create ? SQLite::OPEN_CREATE : 0;
        const int mode =
            access == Access::ReadOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE | create;
        connection_ = std::make_unique<SQLite::Database>(path_, mode, BusyTimeoutMilliseconds);
        // The journal stays the default one: users copy a database as a single file.
        connection_->exec("PRAGMA synchronous = EXTRA");
    });
}

Database::~Database() = default;

QueryResult Database::Select(const std::string& sql, const Values& parameters)
{
    return Translated([&] {
        auto [columns, declared] = Inspect(connection_->getHandle(), sql);
        std::vector<bool> typed = declared;
        SQLite::Statement statement(*connection_, sql);
        Bind(statement, parameters);

        std::vector<Values> rows;
        while (statement.executeStep()) {
            Values& row = rows.emplace_back(columns.size(), Value(Value::Null{}));
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const SQLite::Column cell = statement.getColumn(static_cast<int>(i));
                if (cell.isNull())
                    continue;
                const ColumnType type = declared[i] ? columns[i].type : TypeOfValue(cell);
                if (!typed[i])
                    columns[i].type = type;
                typed[i] = true;
                row[i] = ReadCell(cell, type);
            }
        }
        return QueryResult{std::move(columns), std::move(rows)};
    });
}

void Database::Execute(const std::string& sql, const Values& parameters)
{
    Translated([&] {
        SQLite::Statement statement(*connection_, sql);
        Bind(statement, parameters);
        statement.exec();
    });
}

void Database::Write(const std::function<void()>& body)
{
    Translated([&] {
        SQLite::Transaction transaction(*connection_, SQLite::TransactionBehavior::IMMEDIATE);
        body();
        transaction.commit();
    });
}

std::vector<std::string> Database::ColumnNames(const std::string& table)
{
    return Translated([&] {
        SQLite::Statement statement(*connection_, "SELECT name FROM pragma_table_info(?)");
        statement.bind(1, table);
        std::vector<std::string> names;
        while (statement.executeStep())
            names.push_back(statement.getColumn(0).getString());
        return names;
    });
}

} // namespace ledgerdb
