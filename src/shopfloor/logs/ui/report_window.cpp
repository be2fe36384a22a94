#include "shopfloor/logs/ui/report_window.h"

#include "shopfloor/logs/ui/accounting_pages.h"
#include "shopfloor/logs/ui/browser.h"
#include "uistrings/accounting_reports.h"

namespace shopfloor::logs {

namespace reports = ledgerdb::reports;

namespace {

platform::ui::Label TitleOf(reports::ReportKind kind)
{
    switch (kind) {
    case reports::ReportKind::Weekly: return msg::WeeklyReportTitle;
    case reports::ReportKind::Company: return msg::CompanyReportTitle;
    case reports::ReportKind::Project: return msg::ProjectReportTitle;
    case reports::ReportKind::Account: break;
    }
    return msg::AccountReportTitle;
}

} // namespace

ReportWindow::ReportWindow(shell::Workspace& workspace)
    : BrowserWindow(workspace, shell::DocumentType::Report), title_(msg::WeeklyReportTitle)
{
    Commands().Add({.id = cmd::Print, .text = "&Print...", .icon = "print", .run = [this] {
                        Browser().PrintPage();
                    }});
}

void ReportWindow::ShowReport(reports::ReportKind kind, const std::string& databasePath)
{
    const std::string xml = ProgramFile(reports::ReportFileName(kind));
    try {
        reports::WriteReport(kind, databasePath, xml);
    } catch (const platform::Error& error) {
        throw platform::Error(msg::CannotWriteReport(reports::ReportFileName(kind), error.what()));
    }
    if (kind == reports::ReportKind::Company || kind == reports::ReportKind::Project)
        databasePath_ = databasePath;
    title_ = TitleOf(kind);
    UpdateTitle();
    Browser().ShowFile(ProgramFile(reports::ReportPageName(kind)));
}

} // namespace shopfloor::logs
