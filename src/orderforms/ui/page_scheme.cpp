#include "orderforms/ui/page_scheme.h"

#include "orderforms/context.h"
#include "orderforms/debug_log.h"
#include "platform/class_table.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/label.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <cstdlib>
#include <unistd.h>

namespace orderforms::ui {

using namespace platform::results;
using platform::ui::FromQt;
using platform::ui::ToQt;

namespace {

constexpr char SchemeName[] = "yzo";
// A page of the web is shown under a scheme of its own that has no local access: under "yzo:" its
// script could read the station's files, as its own pages and as files.
constexpr char WebSchemeName[] = "yzoweb";

// The library's objects that only loading it makes: the scheme must be known before the
// program makes its application object.
const bool registeredOnLoad = [] {
    RegisterPageScheme();
    return true;
}();

} // namespace

void RegisterPageScheme()
{
    static bool registered = false;
    if (registered || QCoreApplication::instance())
        return;
    registered = true;
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QWebEngineUrlScheme scheme(SchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Without these a page loaded from a file never reaches the scheme, and a page cannot show
    // its pictures.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    QWebEngineUrlScheme web(WebSchemeName);
    web.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(web);
}

QUrl PageUrl(const std::string& address)
{
    std::string path = address;
    if (path.size() >= 4 && platform::StartsWithNoCase(path, "yzo:"))
        path.erase(0, 4);
    if (IsWebAddress(path))
        return QUrl(ToQt(WebSchemeName + (":" + path)));
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    QUrl url;
    url.setScheme(SchemeName);
    url.setPath(ToQt(path), QUrl::DecodedMode);
    return url;
}

namespace {

// The browser takes "yzo:http://..." on a "yzo:" page for a name relative to the page's folder.
std::string AddressOf(const QUrl& url)
{
    std::string address = FromQt(url.toString(QUrl::FullyEncoded));
    if (url.scheme() == WebSchemeName)
        return "yzo:" + FromQt(url.path(QUrl::FullyEncoded));
    for (const std::string_view web : {"/http://", "/https://"}) {
        if (const std::size_t at = platform::FindNoCase(address, web); at != std::string::npos)
            return "yzo:" + address.substr(at + 1);
    }
    return address;
}

} // namespace

QUrl WebPageUrl(const QUrl& url)
{
    if (url.scheme().compare(SchemeName, Qt::CaseInsensitive) != 0)
        return {};
    const std::string address = AddressOf(url);
    if (!IsWebAddress(std::string_view(address).substr(4)))
        return {};
    return QUrl(ToQt(WebSchemeName + (":" + address.substr(4))));
}

bool IsOwnPage(const QUrl& url)
{
    if (url.scheme().compare(SchemeName, Qt::CaseInsensitive) != 0)
        return false;
    const std::string folder = CurrentWorkingDirectory();
    return !folder.empty() && platform::SamePath(platform::FolderOf(FromQt(url.path())), folder);
}

PageSchemeHandler::PageSchemeHandler(platform::Ptr<IPageProtocol> protocol, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), protocol_(std::move(protocol))
{}

namespace {

void Reply(QWebEngineUrlRequestJob* job, const Page& page)
{
    auto* buffer = new QBuffer(job);
    buffer->setData(page.bytes.data(), static_cast<qsizetype>(page.bytes.size()));
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArray::fromStdString(page.mimeType), buffer);
}

} // namespace

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const std::string address = AddressOf(job->requestUrl());
    std::string target;
    if (protocol_->Resolve(address, &target) == S_OK && IsWebAddress(target)) {
        FetchFromWeb(job, target);
        return;
    }
    // A page of the web reaches no file through its own scheme either.
    if (job->requestUrl().scheme() == WebSchemeName) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    Page page;
    if (platform::Failed(protocol_->Fetch(address, &page))) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    Reply(job, page);
}

void PageSchemeHandler::FetchFromWeb(QWebEngineUrlRequestJob* job, const std::string& target)
{
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkReply* reply = network_->get(QNetworkRequest(QUrl(ToQt(target))));
    const QPointer<QWebEngineUrlRequestJob> request(job);
    connect(reply, &QNetworkReply::finished, this, [this, reply, request, target] {
        reply->deleteLater();
        if (!request)
            return; // the browser no longer wants it
        if (reply->error() != QNetworkReply::NoError) {
            ORDERFORMS_TRACE(E_FAIL);
            request->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        Page page;
        const QByteArray bytes = reply->readAll();
        page.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        page.mimeType = reply->header(QNetworkRequest::ContentTypeHeader).toString().toStdString();
        if (page.mimeType.empty())
            page.mimeType = "application/octet-stream";
        (void)protocol_->Fill(target, &page);
        Reply(request, page);
    });
}

QWebEngineProfile* MakePageProfile(QObject* parent, PageSchemeHandler** handler)
{
    auto* profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    *handler = nullptr;
    // Unregistering the library ends the handling of its addresses.
    const auto clsid = platform::ProtocolHandlerOf(SchemeName);
    platform::Ptr<IPageProtocol> protocol;
    if (clsid && platform::Succeeded(platform::CreateInstance(*clsid, protocol)) && protocol) {
        *handler = new PageSchemeHandler(std::move(protocol), profile);
        profile->installUrlSchemeHandler(SchemeName, *handler);
        profile->installUrlSchemeHandler(WebSchemeName, *handler);
    } else {
        ORDERFORMS_TRACE(platform::results::REGDB_E_CLASSNOTREG);
    }
    return profile;
}

} // namespace orderforms::ui
