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
#include "uistrings/report_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace controls::reportwriter {
namespace {

namespace reports = ledgerdb::reports;
using ledgerdb::Value;
using ledgerdb::Values;

constexpr std::string_view TemplateFile = "accttemp1.txt";
constexpr std::string_view PageFile = "accttemp.html";
constexpr std::string_view AdminFile = "admin.xml";
constexpr std::string_view DetailFile = "detail.xml";
constexpr std::string_view QueryRecentFile = "MRUQuery.xml";
constexpr std::string_view DatabaseRecentFile = "MRUDB.xml";
constexpr std::string_view DatesFile = "YzoDateTime.xml";
constexpr std::array<std::string_view, 3> ExportNames = {PageFile, AdminFile, DetailFile};

constexpr std::string_view QueryFilter = "Query Files (*.qry)|*.qry|All Files (*.*)|*.*||";
constexpr std::string_view DatabaseFilter = "Database Files (*.mdb)|*.mdb|All Files (*.*)|*.*||";
constexpr std::string_view SummaryFilter = "Database (*.mdb)|*.mdb|All Files (*.*)|*.*||";
constexpr std::string_view ResultFilter =
    "Accounting Results Files (*.act)|*.act|All Files (*.*)|*.*||";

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
    // Every control reads it again. The folder is the installation's; a station whose
    // installation names none keeps its reports in its own program folder, beside the pages that
    // show them and the accounting files, so that a first start needs no set-up.
    const platform::RegistryKey install(platform::RegistryRoot::LocalMachine,
                                        platform::InstallerKey);
    const std::string named = install.ReadString("DefaultDir").value_or("");
    folder_ = named.empty() ? platform::ProgramFolder() : platform::ResolvePath(named);
}

void ReportControl::SetWhere(std::string field, std::string op, std::string value)
{
    query_.conditionField = std::move(field);
    query_.conditionOperator = std::move(op);
    query_.conditionValue = std::move(value);
}

std::string ReportControl::FolderFile(std::string_view name) const
{
    return platform::JoinPath(folder_, name);
}

long ReportControl::SaveData()
{
    exportFailure_.clear();
    try {
        WriteExport();
    } catch (const platform::Error& error) {
        exportFailure_ = error.what();
        TellFailure(error);
    }
    return 0;
}

void ReportControl::WriteExport()
{
    // An empty path would name the working folder, and the reader's complaint about that would
    // hide what is missing.
    if (databasePath_.empty())
        throw platform::Error(msg::ReportNoDatabase);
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

    const ExportFiles files = BuildExport(database, query_, head);

    // All three files, or none.
    const std::string pagePath = FolderFile(PageFile);
    try {
        platform::AtomicFileWriter pageFile(pagePath);
        platform::AtomicFileWriter adminFile(FolderFile(AdminFile));
        platform::AtomicFileWriter detailFile(FolderFile(DetailFile));
        pageFile.Write(files.page);
        adminFile.Write(files.admin);
        detailFile.Write(files.detail);
        pageFile.Commit();
        adminFile.Commit();
        detailFile.Commit();
    } catch (const platform::Error& error) {
        throw platform::Error(msg::ReportFileError(pagePath, error.what()));
    }
}

void ReportControl::SaveAsData()
{
    lastSaved_.clear();
    if (!prompts_)
        return;
    // Asked before the dialog, so that the operator does not name a result that cannot be kept.
    if (!HasExport()) {
        platform::Tell(msg::ReportNothingToKeep);
        return;
    }
    if (const auto path = prompts_->SaveFile(ResultFilter, ""))
        lastSaved_ = SaveAsDataTo(*path);
}

bool ReportControl::HasExport() const
{
    // A failed export leaves the files of an earlier one, which are not what the page shows.
    return exportFailure_.empty() &&
           std::ranges::all_of(ExportNames, [this](std::string_view name) {
               return platform::FileExists(FolderFile(name));
           });
}

std::string ReportControl::SaveAsDataTo(const std::string& path)
{
    if (!HasExport())
        throw platform::Error(msg::ReportNothingToKeep);
    const std::string base = ResultBase(path);
    const std::string marker = base + ".act";
    // The folder first and the marker last, so that a result that shows is a whole one; a step
    // that fails puts back what the earlier steps moved or made.
    const bool folderMade = !platform::FolderExists(base);
    std::vector<std::pair<std::string, std::string>> moved;
    try {
        platform::CreateFolders(base);
        for (std::string_view name : ExportNames) {
            const std::string from = FolderFile(name);
            const std::string to = platform::JoinPath(base, name);
            platform::MoveFile(from, to, platform::IfExists::Replace);
            moved.emplace_back(from, to);
        }
        platform::ReplaceFile(marker, "");
    } catch (const platform::Error& error) {
        for (const auto& [from, to] : moved) {
            try {
                platform::MoveFile(to, from, platform::IfExists::Replace);
            } catch (const platform::Error&) {
                // Left where it is: the operator is told of the first failure, and the file is
                // whole in the result's folder.
            }
        }
        if (folderMade)
            (void)platform::RemoveEmptyFolder(base);
        throw platform::Error(msg::ReportMoveFailed(base, error.what()));
    }
    return marker;
}

void ReportControl::SaveQuery(const std::string& path) const
{
    const auto escaped = [](std::string_view text) { return reports::EscapeMarkup(text); };
    std::string text = "<?xml version=\"1.0\" ?> \n <YZO_QUERY_HEADER> \n <DB>" +
                       escaped(databasePath_) + "</DB> \n <TABLE>" + escaped(query_.table) +
                       "</TABLE> \n";
    for (const std::string& field : query_.fields)
        text += "<SELECT> " + escaped(field) + "</SELECT> \n";
    text += "<COMPARISON1>" + escaped(query_.conditionField) + "</COMPARISON1>\n";
    text += "<COMPARISON2>" + escaped(query_.conditionOperator) + "</COMPARISON2>\n";
    text += "<COMPARISON3>" + escaped(query_.conditionValue) + "</COMPARISON3>\n";
    text += "</YZO_QUERY_HEADER>";
    try {
        platform::ReplaceFile(path, text);
    } catch (const platform::Error& error) {
        throw platform::Error(msg::ReportFileError(path, error.what()));
    }
}

void ReportControl::SaveAsQuery()
{
    lastSaved_.clear();
    const auto path =
        prompts_ ? prompts_->SaveFile(QueryFilter, platform::JoinPath(folder_, "query1.qry"))
                 : std::nullopt;
    if (!path)
        return;
    // The file before the list, so that the list never offers a query that was not written.
    SaveQuery(*path);
    queryMru_.paths[0] = *path;
    WriteRecent(queryMru_);
    lastSaved_ = *path;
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
        if (databasePath_.empty())
            throw platform::Error(msg::ReportNoDatabase);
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

bool ReportControl::PickAndSummarise(reports::ReportKind kind)
{
    const auto chosen = prompts_ ? prompts_->OpenFile(SummaryFilter) : std::nullopt;
    return chosen && WriteSummary(kind, *chosen);
}

bool ReportControl::WriteSummary(reports::ReportKind kind, const std::string& databasePath)
{
    try {
        reports::WriteReport(kind, databasePath, FolderFile(reports::ReportFileName(kind)));
        return true;
    } catch (const platform::Error& error) {
        platform::Tell(msg::ReportDatabaseError(databasePath, error.what()));
        return false;
    }
}

bool ReportControl::SelectCompanyDB()
{
    return PickAndSummarise(reports::ReportKind::Company);
}

bool ReportControl::SelectProjectDB()
{
    return PickAndSummarise(reports::ReportKind::Project);
}

bool ReportControl::OnWeekly()
{
    return PickAndSummarise(reports::ReportKind::Weekly);
}

void ReportControl::Click()
{
    if (!dataText_.empty())
        SaveData();
}

} // namespace controls::reportwriter
