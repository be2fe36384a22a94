#include "shopfloor/logs/ui/browser.h"

#include "platform/ui/label.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace shopfloor::logs {
namespace {

constexpr std::string_view ClosePage = "YZOCLOSEWINDOW.HTML";

/// One profile for all local pages: nothing kept on disk, and nothing served from a cache.
QWebEngineProfile& LocalProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* made = new QWebEngineProfile(qApp);
        made->setHttpCacheType(QWebEngineProfile::NoCache);
        made->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        return made;
    }();
    return *profile;
}

} // namespace

bool IsCloseRequest(const QUrl& url)
{
    return url.toString().toUpper().contains(platform::ui::ToQt(ClosePage));
}

LocalPage::LocalPage(QObject* parent) : QWebEnginePage(&LocalProfile(), parent)
{
    QWebEngineSettings* options = settings();
    options->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    options->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    options->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

bool LocalPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (IsCloseRequest(url)) {
        // Closing inside this call would pull the page from under the browser.
        QMetaObject::invokeMethod(this, &LocalPage::CloseRequested, Qt::QueuedConnection);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

BrowserView::BrowserView(QWidget* parent) : QWebEngineView(parent), page_(new LocalPage(this))
{
    setObjectName("browser");
    setPage(page_);
    connect(page_, &LocalPage::CloseRequested, this, &BrowserView::CloseRequested);
}

void BrowserView::ShowFile(const std::string& path)
{
    page_->profile()->clearHttpCache();
    const QUrl url = QUrl::fromLocalFile(platform::ui::ToQt(path));
    if (page_->url() == url)
        page_->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    else
        page_->load(url);
}

void BrowserView::PrintPage()
{
    // The browser prints after this returns, so the printer lives until it says it is done.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    QPrintDialog dialog(printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    connect(this, &QWebEngineView::printFinished, this, [printer] { delete printer; },
            Qt::SingleShotConnection);
    print(printer);
}

} // namespace shopfloor::logs
