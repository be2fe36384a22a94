#include "shopfloor/logs/ui/accounting_feature.h"

#include "ledgerdb/client/period.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/modal.h"
#include "shopfloor/logs/log_codec.h"
#include "shopfloor/logs/ui/accounting_pages.h"
#include "shopfloor/logs/ui/accounting_window.h"
#include "shopfloor/logs/ui/log_window.h"
#include "shopfloor/logs/ui/query_report_dlg.h"
#include "shopfloor/logs/ui/report_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/common.h"
#include "uistrings/platform_ui.h"

#include <fmt/format.h>

namespace shopfloor::logs {
namespace {

namespace reports = ledgerdb::reports;

/// What a database file begins with, as the workspace reads a marker.
constexpr std::uint32_t DatabaseMarker = 0x694C5153; // "SQLi"
constexpr std::uint32_t JobLogMarker = 0xED34FC91;

const LogValues& Logging(shell::Workspace& workspace)
{
    return workspace.GetStation().Values().Log;
}

platform::ui::FilePrompt DatabasePrompt()
{
    return {.title = msg::ChooseDatabaseTitle,
            .filter = platform::ui::ToQt(fmt::format(
                "{}|*.mdb|{}|*.*||", msg::AccountingDatabases.wording, msg::AllFiles.wording)),
            .start = platform::FolderOf(ledgerdb::CurrentPeriodFile()),
            .defaultExtension = "mdb"};
}

ReportWindow& ReportView(shell::Workspace& workspace)
{
    if (auto* open = dynamic_cast<ReportWindow*>(workspace.Current(shell::DocumentType::Report))) {
        workspace.Activate(*open);
        return *open;
    }
    return dynamic_cast<ReportWindow&>(workspace.Add(std::make_unique<ReportWindow>(workspace)));
}

void RunReport(shell::Workspace& workspace, reports::ReportKind kind)
{
    std::optional<std::string> database;
    auto* open = dynamic_cast<ReportWindow*>(workspace.Current(shell::DocumentType::Report));
    // The account report reads the database of the last company or project report, if any.
    if (kind == reports::ReportKind::Account && open && !open->DatabasePath().empty())
        database = open->DatabasePath();
    else
        database = ChooseAccountingDatabase(workspace);
    if (!database)
        return;
    // A new window that has nothing to show is not left behind.
    const bool fresh = !open;
    ReportWindow& window = ReportView(workspace);
    try {
        window.ShowReport(kind, *database);
    } catch (...) {
        if (fresh)
            workspace.Discard(window);
        throw;
    }
}

/// The period's file in its window: the accounting view, or the job log while that is kept.
void OpenAccounting(shell::Workspace& workspace)
{
    const std::string path = ledgerdb::CurrentPeriodFile();
    if (!platform::FileExists(path)) {
        if (const auto chosen = platform::ui::PromptOpenFile(workspace.window(), DatabasePrompt()))
            workspace.Open(*chosen);
        return;
    }
    if (shell::DocumentWindow* open = workspace.Find(path)) {
        workspace.Activate(*open);
        workspace.Flash(*open);
        return;
    }
    workspace.Open(path);
}

} // namespace

std::optional<std::string> ChooseAccountingDatabase(shell::Workspace& workspace)
{
    const std::string current = ledgerdb::CurrentPeriodFile();
    if (platform::FileExists(current))
        return current;
    return platform::ui::PromptOpenFile(workspace.window(), DatabasePrompt());
}

void InstallAccounting(shell::Workspace& workspace)
{
    const auto accountingFolder = [] { return platform::FolderOf(ledgerdb::CurrentPeriodFile()); };
    workspace.Register({.type = shell::DocumentType::Accounting,
                        .name = "Accounting Database",
                        .icon = "accounting",
                        .extension = ".mdb",
                        .marker = DatabaseMarker,
                        .recent = shell::RecentList::Logs,
                        .folder = accountingFolder,
                        .open = [&workspace](const std::string& path) {
                            return std::make_unique<AccountingWindow>(workspace, path);
                        }});
    workspace.Register({.type = shell::DocumentType::Log,
                        .name = "Job Log",
                        .icon = "log",
                        .extension = ".mdb",
                        .marker = JobLogMarker,
                        .recent = shell::RecentList::Logs,
                        .folder = accountingFolder,
                        .open = [&workspace](const std::string& path) {
                            return std::make_unique<LogWindow>(workspace, path);
                        }});
    workspace.Register({.type = shell::DocumentType::Report, .name = "Report", .icon = "report"});

    const auto logging = [&workspace] { return Logging(workspace).Logging; };
    const auto database = [&workspace] {
        return Logging(workspace).Logging && Logging(workspace).OdbcLogging;
    };
    const auto groupReports = [&workspace, database] {
        const LogValues& log = Logging(workspace);
        return database() && (!log.WuqLogging || log.SheetAndSetLogging);
    };
    const auto accountReport = [&workspace, database] {
        return database() && !Logging(workspace).WuqLogging;
    };

    platform::ui::CommandTable& commands = workspace.Commands();
    commands.Add({.id = cmd::Accounting,
                  .text = "&Accounting",
                  .icon = "accounting",
                  .hint = "Show this period's accounting",
                  .run = [&workspace] { OpenAccounting(workspace); },
                  .enabled = logging});
    const struct {
        int id;
        const char* text;
        reports::ReportKind kind;
        std::function<bool()> enabled;
    } reportCommands[] = {
        {cmd::WeeklyReport, "&Weekly Report", reports::ReportKind::Weekly, groupReports},
        {cmd::CompanyReport, "Report by &Company", reports::ReportKind::Company, groupReports},
        {cmd::ProjectReport, "Report by &Project", reports::ReportKind::Project, groupReports},
        {cmd::AccountReport, "Report by &Account", reports::ReportKind::Account, accountReport},
    };
    commands.Add({.id = cmd::CustomQueries,
                  .text = "Custom &Queries...",
                  .hint = "Make, change and run the saved queries of the accounting",
                  .run =
                      [&workspace] {
                          CQueryReportDlg dialog(Logging(workspace),
                                                 PaperNamesOf(workspace.GetStation()),
                                                 workspace.window());
                          platform::ui::RunModal(dialog);
                      },
                  .enabled = database});
    for (const auto& report : reportCommands) {
        commands.Add({.id = report.id,
                      .text = report.text,
                      .run = [&workspace, kind = report.kind] { RunReport(workspace, kind); },
                      .enabled = report.enabled});
    }
}

} // namespace shopfloor::logs
