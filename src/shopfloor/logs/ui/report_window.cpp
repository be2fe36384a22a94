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
    // A report's links lead to other pages, the export page among them.
    connect(&Browser(), &QWebEngineView::urlChanged, this, &ReportWindow::UpdateTitle);
    connect(&Browser(), &QWebEngineView::titleChanged, this, &ReportWindow::UpdateTitle);
}

platform::ui::Label ReportWindow::Title() const
{
    const QUrl shown = Browser().url().adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (shown == reportPage_ || Browser().title().isEmpty())
        return title_;
    return Browser().title();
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
    const std::string page = ProgramFile(reports::ReportPageName(kind));
    reportPage_ = QUrl::fromLocalFile(platform::ui::ToQt(page));
    UpdateTitle();
    Browser().ShowFile(page);
}

} // namespace shopfloor::logs
