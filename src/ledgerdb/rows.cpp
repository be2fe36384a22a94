#include "ledgerdb/rows.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <set>

namespace ledgerdb {
namespace {

using Names = std::set<std::string, platform::LessNoCase>;

std::string Definition(const Column& column)
{
    return fmt::format("[{}] {}", column.name, column.Declaration());
}

std::string CreateTable(Table table)
{
    std::vector<std::string> definitions;
    for (const Column& column : ColumnsOf(table)) {
        definitions.push_back(Definition(column) +
                              (column.name == KeyColumn ? " PRIMARY KEY AUTOINCREMENT" : ""));
    }
    return fmt::format("CREATE TABLE {} ({})", NameOf(table), platform::Join(definitions, ", "));
}

/// The statements that make the file complete.
std::vector<std::string> Repairs(Database& database)
{
    std::vector<std::string> repairs;
    for (const Table table : {Table::AccountingInformation, Table::ExtendedAccounting,
                              Table::SetAccounting, Table::ZKPLog}) {
        const std::string name = NameOf(table);
        const std::vector<std::string> listed = database.ColumnNames(name);
        if (listed.empty()) {
            repairs.push_back(CreateTable(table));
            continue;
        }
        const Names present(listed.begin(), listed.end());
        for (const Column& column : ColumnsOf(table)) {
            if (present.contains(column.name))
                continue;
            repairs.push_back(fmt::format("ALTER TABLE {} ADD {}", name, Definition(column)));
            if (column.name == KeyColumn)
                repairs.push_back(fmt::format("UPDATE {} SET [Key] = rowid", name));
        }
    }

    for (const Index& index : Indexes()) {
        const QueryResult found = database.Select(
            "SELECT 1 FROM sqlite_master WHERE name = ? COLLATE NOCASE", {std::string(index.name)});
        if (found.rows.empty()) {
            repairs.push_back(fmt::format("CREATE {}INDEX {} ON {} ({})",
                                          index.unique ? "UNIQUE " : "", index.name,
                                          NameOf(index.table), index.columns));
        }
    }
    return repairs;
}

/// Beyond every key that one of the tables has or ever had.
int NewKey(Database& database, std::span<const Table> tables)
{
    const bool remembersKeys = !database.ColumnNames("sqlite_sequence").empty();
    int highest = 0;
    const auto consider = [&](const QueryResult& result) {
        highest = std::max(highest, IntegerOf(result.rows.front().front()));
    };
    for (const Table table : tables) {
        consider(database.Select("SELECT max([Key]) FROM " + NameOf(table)));
        if (remembersKeys)
            consider(database.Select("SELECT max(seq) FROM sqlite_sequence WHERE name = ?",
                                     {NameOf(table)}));
    }
    return highest + 1;
}

std::string ColumnList(const BoundRow& row)
{
    std::vector<std::string> names;
    for (const BoundColumn& bound : row)
        names.push_back("[" + bound.column.name + "]");
    return platform::Join(names, ", ");
}

void Insert(Database& database, Table table, int key, const BoundRow& row)
{
    Values values;
    for (const BoundColumn& bound : row)
        values.push_back(bound.column.name == KeyColumn ? Value(key) : bound.Get());
    const std::vector<std::string> places(row.size(), "?");
    database.Execute(fmt::format("INSERT INTO {} ({}) VALUES ({})", NameOf(table), ColumnList(row),
                                 platform::Join(places, ", ")),
                     values);
}

/// A text of exactly `limit` characters stays whole, while a longer one is cut to one less.
std::string AsStored(const std::string& text, std::size_t limit)
{
    const bool tooLong = platform::ToCodePoints(text).size() > limit;
    const std::string stored =
        platform::Characters(text, 0, tooLong ? limit - 1 : std::string_view::npos);
    return stored.empty() ? " " : stored;
}

} // namespace

void PrepareTables(Database& database)
{
    if (Repairs(database).empty())
        return;
    database.Write([&] {
        // Asked again under the lock: another process may have been quicker.
        for (const std::string& statement : Repairs(database))
            database.Execute(statement);
    });
}

void InsertJob(Database& database, AccountingJobRecord& job)
{
    for (const Table table : JobTables) {
        for (const BoundColumn& bound : BindRow(table, job)) {
            if (const auto* text = std::get_if<std::string*>(&bound.field))
                **text = AsStored(**text, bound.textLimit);
        }
    }
    job.Key = NewKey(database, JobTables);

    AccountingJobRecord withFolder = job;
    withFolder.Path.resize(job.Path.size() - platform::FileNameOf(job.Path).size());
    for (const Table table : JobTables)
        Insert(database, table, job.Key,
               BindRow(table, table == Table::SetAccounting ? withFolder : job));
}

void InsertLogEntry(Database& database, AccountingSetRecord entry)
{
    Insert(database, Table::ZKPLog, NewKey(database, std::array{Table::ZKPLog}), BindRow(entry));
}

bool ReadRow(Database& database, Table table, int key, AccountingJobRecord& job)
{
    const BoundRow row = BindRow(table, job);
    const QueryResult found = database.Select(
        fmt::format("SELECT {} FROM {} WHERE [Key] = ?", ColumnList(row), NameOf(table)), {key});
    if (found.rows.empty())
        return false;
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i].Set(found.rows.front()[i]);
    return true;
}

void DeleteJob(Database& database, int key)
{
    for (const Table table : JobTables)
        database.Execute(fmt::format("DELETE FROM {} WHERE [Key] = ?", NameOf(table)), {key});
}

} // namespace ledgerdb
