#include "controls/reportwriter/report_control.h"

#include "ledgerdb/database.h"
#include "ledgerdb/reports/report_writer.h"
#include "ledgerdb/reports/value_text.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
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

namespace reports = ledgerdb::reports;
using ledgerdb::ColumnType;
using ledgerdb::Value;
using ledgerdb::Values;

constexpr std::string_view TemplateFile = "accttemp1.txt";
constexpr std::string_view PageFile = "accttemp.html";
constexpr std::string_view AdminFile = "admin.xml";
constexpr std::string_view DetailFile = "detail.xml";
constexpr std::string_view QueryRecentFile = "MRUQuery.xml";
constexpr std::string_view DatabaseRecentFile = "MRUDB.xml";
constexpr std::string_view DatesFile = "YzoDateTime.xml";
constexpr std::string_view NoCondition = "none";
constexpr std::string_view EqualWord = "IS";
constexpr std::string_view XmlHead = "<?xml version=\"1.0\" ?>\n<root>\n";

constexpr std::string_view QueryFilter = "Query Files (*.qry)|*.qry|All Files (*.*)|*.*||";
constexpr std::string_view DatabaseFilter = "Database Files (*.mdb)|*.mdb|All Files (*.*)|*.*||";
constexpr std::string_view SummaryFilter = "Database (*.mdb)|*.mdb|All Files (*.*)|*.*||";
constexpr std::string_view ResultFilter =
    "Accounting Results Files (*.act)|*.act|All Files (*.*)|*.*||";

/// The six fields that make an account group, in the order of their tests.
constexpr std::array<std::string_view, 6> GroupFields = {"AccountNumber", "UserId",   "UserName",
                                                         "Company",       "PONumber", "Project"};
/// The order of the lines of a group in "admin.xml".
constexpr std::array<std::size_t, 6> AdminOrder = {4, 0, 3, 5, 2, 1};

std::string Quoted(std::string_view name)
{
    return "\"" + platform::ReplaceAll(std::string(name), "\"", "\"\"") + "\"";
}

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
    return Value(Value::Date{platform::ToOleDate(time).value_or(0) + offset});
}

struct Condition {
    std::string sql; ///< Empty for none.
    Values parameters;
};

void TellFailure(const platform::Error& error)
{
    platform::Tell(error.GetMessage());
}

} // namespace

void MoveToFront(RecentFiles& list, const std::string& path)
{
    const auto found = std::ranges::find(list, path);
    const std::size_t last =
        found == list.end() ? list.size() - 1 : static_cast<std::size_t>(found - list.begin());
    for (std::size_t i = last; i > 0; --i)
        list[i] = list[i - 1];
    list[0] = path;
}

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
    if (plain >> month >> first >> day >> second >> year && first == '/' && second == '/' &&
        month >= 1 && month <= 12 && day >= 1 && day <= 31 && year > 0)
        return Day{year, month, day};
    // As the user's locale writes dates.
    try {
        std::istringstream local(trimmed);
        local.imbue(std::locale(""));
        std::tm parts{};
        local >> std::get_time(&parts, "%x");
        if (!local.fail())
            return Day{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
    } catch (const std::runtime_error&) {
    }
    return std::nullopt;
}

std::string ResultBase(std::string_view path)
{
    const std::string name = platform::FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return std::string(path);
    return std::string(path.substr(0, path.size() - (name.size() - dot)));
}

ReportControl::ReportControl(FilePrompts* prompts)
    : prompts_(prompts),
      queryMru_{.file = QueryRecentFile, .root = "YZO_QUERY_MRU", .filter = QueryFilter},
      databaseMru_{.file = DatabaseRecentFile, .root = "YZO_DB_MRU", .filter = DatabaseFilter}
{
    // Every control reads it again; the folder is the installation's.
    static std::string shared;
    const platform::RegistryKey install(platform::RegistryRoot::LocalMachine,
                                        platform::InstallerKey);
    if (const auto folder = install.ReadString("DefaultDir"))
        shared = platform::ResolvePath(*folder);
    folder_ = shared;
}

void ReportControl::SetWhere(std::string field, std::string op, std::string value)
{
    comparison1_ = std::move(field);
    comparison2_ = std::move(op);
    comparison3_ = std::move(value);
}

std::string ReportControl::FolderFile(std::string_view name) const
{
    if (folder_.empty())
        throw platform::Error(msg::ReportFolderUnset);
    return platform::JoinPath(folder_, name);
}

long ReportControl::SaveData()
{
    try {
        WriteExport();
    } catch (const platform::Error& error) {
        TellFailure(error);
    }
    return 0;
}

void ReportControl::WriteExport()
{
    // An installation may keep its own template in the report folder; else the program's serves.
    std::string templatePath = FolderFile(TemplateFile);
    if (!platform::FileExists(templatePath))
        templatePath = platform::JoinPath(platform::ProgramFolder(), TemplateFile);
    if (!platform::CanReadFile(templatePath))
        throw platform::Error(msg::ReportTemplateMissing(templatePath));
    const std::string head = platform::ReadTextFile(templatePath);

    ledgerdb::Database database = [&] {
        try {
            return reports::OpenForReading(databasePath_);
        } catch (const platform::Error& error) {
            throw platform::Error(msg::ReportDatabaseError(databasePath_, error.what()));
        }
    }();

    // Names from the page stand in the queries only as names of the table.
    const std::vector<std::string> names = database.ColumnNames(tableName_);
    if (names.empty())
        throw platform::Error(msg::ReportTableUnknown(tableName_));
    const ledgerdb::QueryResult table =
        database.Select(fmt::format("SELECT * FROM {} LIMIT 0", Quoted(tableName_)));
    std::vector<std::string> fields;
    for (const std::string& field : selectList_) {
        const auto column = FieldOf(table, field);
        if (!column)
            throw platform::Error(msg::ReportFieldUnknown(field, tableName_));
        fields.push_back(column->name);
    }
    if (!FieldOf(table, "Key"))
        throw platform::Error(msg::ReportFieldUnknown("Key", tableName_));

    Condition condition;
    if (comparison1_ != NoCondition) {
        const auto column = FieldOf(table, comparison1_);
        if (!column)
            throw platform::Error(msg::ReportFieldUnknown(comparison1_, tableName_));
        const bool equal = comparison2_ == EqualWord;
        const std::string name = Quoted(column->name);
        if (column->type == ColumnType::Text) {
            condition = {fmt::format("{} {} ?", name, equal ? "=" : "<>"), {Value(comparison3_)}};
        } else if (column->type == ColumnType::Date) {
            const auto day = ReadDay(comparison3_);
            if (!day)
                throw platform::Error(msg::ReportConditionValue(comparison3_, column->name));
            condition = {equal ? fmt::format("({0} >= ? AND {0} < ?)", name)
                               : fmt::format("({0} < ? OR {0} >= ?)", name),
                         {DayValue(*day, 0), DayValue(*day, 1)}};
        } else {
            double number = 0;
            const std::string text(platform::Trim(comparison3_));
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size() || text.empty())
                throw platform::Error(msg::ReportConditionValue(comparison3_, column->name));
            condition = {fmt::format("{} {} ?", name, equal ? "=" : "<>"), {Value(number)}};
        }
    }

    std::string page = head;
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

    std::string groupList;
    for (std::string_view field : GroupFields)
        groupList += std::string(groupList.empty() ? "" : ", ") + std::string(field);
    const ledgerdb::QueryResult groups = database.Select(
        fmt::format("SELECT DISTINCT {0} FROM SetAccounting ORDER BY {0}", groupList));
    const std::size_t total = groups.rows.size();

    std::string detailSelect;
    for (const std::string& field : fields)
        detailSelect += (detailSelect.empty() ? "" : ", ") + Quoted(field);
    const std::string detailQuery =
        detailSelect.empty()
            ? std::string()
            : fmt::format("SELECT {} FROM {} WHERE \"Key\" = ?", detailSelect, Quoted(tableName_));

    // The keys of every group at once, numbered as the groups are: one pass over the table, not
    // one for each group.
    std::string keySql = fmt::format(
        "SELECT rec, Key FROM (SELECT DENSE_RANK() OVER (ORDER BY {}) - 1 AS rec, Key FROM "
        "SetAccounting)",
        groupList);
    Values keyParameters;
    if (!condition.sql.empty()) {
        keySql += fmt::format(" WHERE Key IN (SELECT \"Key\" FROM {} WHERE {})", Quoted(tableName_),
                              condition.sql);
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

    // All three files, or none.
    const std::string pagePath = FolderFile(PageFile);
    try {
        platform::AtomicFileWriter pageFile(pagePath);
        platform::AtomicFileWriter adminFile(FolderFile(AdminFile));
        platform::AtomicFileWriter detailFile(FolderFile(DetailFile));
        pageFile.Write(page);
        adminFile.Write(admin);
        detailFile.Write(detail);
        pageFile.Commit();
        adminFile.Commit();
        detailFile.Commit();
    } catch (const platform::Error& error) {
        throw platform::Error(msg::ReportFileError(pagePath, error.what()));
    }
}

void ReportControl::SaveAsData()
{
    if (!prompts_)
        return;
    if (const auto path = prompts_->SaveFile(ResultFilter, ""))
        SaveAsDataTo(*path);
}

void ReportControl::SaveAsDataTo(const std::string& path)
{
    const std::string base = ResultBase(path);
    try {
        platform::ReplaceFile(base + ".act", "");
        bool folderMade = false;
        for (std::string_view name : {PageFile, AdminFile, DetailFile}) {
            const std::string from = FolderFile(name);
            if (!platform::FileExists(from))
                continue;
            if (!folderMade) {
                platform::CreateFolders(base);
                folderMade = true;
            }
            platform::MoveFile(from, platform::JoinPath(base, name), platform::IfExists::Replace);
        }
    } catch (const platform::Error& error) {
        throw platform::Error(msg::ReportMoveFailed(base, error.what()));
    }
}

void ReportControl::SaveQuery(const std::string& path) const
{
    const auto escaped = [](std::string_view text) { return reports::EscapeMarkup(text); };
    std::string text = "<?xml version=\"1.0\" ?> \n <YZO_QUERY_HEADER> \n <DB>" +
                       escaped(databasePath_) + "</DB> \n <TABLE>" + escaped(tableName_) +
                       "</TABLE> \n";
    for (const std::string& field : selectList_)
        text += "<SELECT> " + escaped(field) + "</SELECT> \n";
    text += "<COMPARISON1>" + escaped(comparison1_) + "</COMPARISON1>\n";
    text += "<COMPARISON2>" + escaped(comparison2_) + "</COMPARISON2>\n";
    text += "<COMPARISON3>" + escaped(comparison3_) + "</COMPARISON3>\n";
    text += "</YZO_QUERY_HEADER>";
    try {
        platform::ReplaceFile(path, text);
    } catch (const platform::Error& error) {
        throw platform::Error(msg::ReportFileError(path, error.what()));
    }
}

void ReportControl::SaveAsQuery()
{
    if (!prompts_)
        return;
    const auto path = prompts_->SaveFile(QueryFilter, platform::JoinPath(folder_, "query1.qry"));
    if (!path)
        return;
    queryMru_.paths[0] = *path;
    WriteRecent(queryMru_);
    SaveQuery(*path);
}

void ReportControl::WriteRecent(const RecentList& list) const
{
    std::string text = fmt::format("<?xml version=\"1.0\" ?> <{}>", list.root);
    for (const std::string& path : list.paths) {
        if (!path.empty())
            text += "<MRU>" + reports::EscapeMarkup(path) + "</MRU>";
    }
    text += fmt::format("</{}>", list.root);
    const std::string path = FolderFile(list.file);
    try {
        platform::ReplaceFile(path, text);
    } catch (const platform::Error& error) {
        throw platform::Error(msg::ReportFileError(path, error.what()));
    }
}

void ReportControl::Remember(RecentList& list, const std::string& name, int index) const
{
    if (index == 0) {
        MoveToFront(list.paths, name);
        WriteRecent(list);
    } else if (index >= 1 && index <= static_cast<int>(list.paths.size())) {
        list.paths[static_cast<std::size_t>(index - 1)] = name;
    }
}

void ReportControl::MRUQuery(const std::string& name, int index)
{
    Remember(queryMru_, name, index);
}

void ReportControl::MRUDB(const std::string& name, int index)
{
    Remember(databaseMru_, name, index);
}

bool ReportControl::TouchFile(const std::string& path) const
{
    if (path.empty())
        return false;
    try {
        (void)reports::OpenForReading(path);
        return true;
    } catch (const platform::Error& error) {
        platform::Tell(msg::ReportDatabaseError(path, error.what()));
        return false;
    }
}

bool ReportControl::Choose(RecentList& list) const
{
    const auto path = prompts_ ? prompts_->OpenFile(list.filter) : std::nullopt;
    if (!path)
        return false;
    if (list.paths[0] != *path) {
        MoveToFront(list.paths, *path);
        WriteRecent(list);
    }
    return true;
}

bool ReportControl::SelectQuery()
{
    return Choose(queryMru_);
}

bool ReportControl::SelectDB()
{
    return Choose(databaseMru_);
}

bool ReportControl::DateCondition()
{
    try {
        const std::string path = FolderFile(DatesFile);
        ledgerdb::Database database = reports::OpenForReading(databasePath_);
        const ledgerdb::QueryResult dates =
            database.Select("SELECT DISTINCT DateTime FROM SetAccounting ORDER BY DateTime");
        std::string text = "<?xml version=\"1.0\" ?> \n <root>";
        std::optional<Day> last;
        for (const Values& row : dates.rows) {
            const auto* date = row[0].GetIf<Value::Date>();
            if (!date)
                continue;
            const auto time = platform::FromOleDate(date->days);
            if (!time)
                continue;
            const Day day{int(time->year), int(time->month), int(time->day)};
            if (last && last->year == day.year && last->month == day.month && last->day == day.day)
                continue;
            text += fmt::format("<date>{}/{}/{}</date>", day.month, day.day, day.year);
            last = day;
        }
        text += "</root>";
        platform::ReplaceFile(path, text);
        return true;
    } catch (const platform::Error& error) {
        TellFailure(error);
        return false;
    }
}

bool ReportControl::PickAndSummarise(std::string_view kind)
{
    const auto chosen = prompts_ ? prompts_->OpenFile(SummaryFilter) : std::nullopt;
    return chosen && WriteSummary(kind, *chosen);
}

bool ReportControl::WriteSummary(std::string_view kind, const std::string& databasePath)
{
    const reports::ReportKind report = kind == "Weekly"    ? reports::ReportKind::Weekly
                                       : kind == "Company" ? reports::ReportKind::Company
                                                           : reports::ReportKind::Project;
    try {
        reports::WriteReport(report, databasePath, FolderFile(reports::ReportFileName(report)));
        return true;
    } catch (const platform::Error& error) {
        platform::Tell(msg::ReportDatabaseError(databasePath, error.what()));
        return false;
    }
}

bool ReportControl::SelectCompanyDB()
{
    return PickAndSummarise("Company");
}

bool ReportControl::SelectProjectDB()
{
    return PickAndSummarise("Project");
}

bool ReportControl::OnWeekly()
{
    return PickAndSummarise("Weekly");
}

void ReportControl::Click()
{
    if (!dataText_.empty())
        SaveData();
}

} // namespace controls::reportwriter
