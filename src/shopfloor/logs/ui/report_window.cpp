#include "shopfloor/logs/ui/report_window.h"

#include "shopfloor/logs/ui/accounting_pages.h"
#include "shopfloor/logs/ui/browser.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/accounting_reports.h"

#include <QVBoxLayout>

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
    : DocumentWindow(workspace, shell::DocumentType::Report),
      browser_(new BrowserView(this)),
      title_(msg::WeeklyReportTitle)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(browser_);
    connect(browser_, &BrowserView::CloseRequested, this,
            [this] { GetWorkspace().Close(*this); });
    Commands().Add({.id = cmd::Print, .text = "&Print...", .icon = "print",
                    .run = [this] { browser_->PrintPage(); }});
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
    browser_->ShowFile(ProgramFile(reports::ReportPageName(kind)));
}

} // namespace shopfloor::logs
