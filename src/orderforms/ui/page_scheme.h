// The "yzo:" scheme in the hosted browser: its registration, which Qt WebEngine takes only before
// the application object exists, and the handler that fetches and fills the pages.
#pragma once

#include "orderforms/page_protocol.h"

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QNetworkAccessManager;
class QWebEngineProfile;

namespace orderforms::ui {

/// Registers the scheme when no application object exists yet; loading this library does it.
/// Later calls change nothing. Also turns the browser's sandbox off for a process that runs as
/// root, where it cannot start.
void RegisterPageScheme();

/// The browser address of a page: "yzo:" and a full path (either separator), or a bare path. A web
/// address, with or without "yzo:", is shown under a scheme without local access.
QUrl PageUrl(const std::string& address);

/// For a "yzo:" address that names a web page, the address under which the page is shown; else
/// an empty one.
QUrl WebPageUrl(const QUrl& url);

/// Whether an address names a page of the working directory of the running method.
bool IsOwnPage(const QUrl& url);

class PageSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    PageSchemeHandler(platform::Ptr<IPageProtocol> protocol, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    IPageProtocol& Protocol() { return *protocol_; }

private:
    /// A web page is fetched with Qt's network access and filled like a file.
    void FetchFromWeb(QWebEngineUrlRequestJob* job, const std::string& target);

    platform::Ptr<IPageProtocol> protocol_;
    QNetworkAccessManager* network_ = nullptr;
};

/// A browser profile of its own that keeps nothing on disk. It serves "yzo:" addresses while the
/// scheme's handler class is registered; `handler` then points at its handler, else is null.
QWebEngineProfile* MakePageProfile(QObject* parent, PageSchemeHandler** handler);

} // namespace orderforms::ui
