#include "orderforms/ui/page_scheme.h"

#include "orderforms/context.h"
#include "orderforms/debug_log.h"
#include "platform/class_table.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/label.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <cstdlib>
#include <unistd.h>

namespace orderforms::ui {

using platform::ui::FromQt;
using platform::ui::ToQt;

namespace {

constexpr char SchemeName[] = "yzo";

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
}

QUrl PageUrl(const std::string& address)
{
    std::string path = address;
    if (path.size() >= 4 && platform::StartsWithNoCase(path, "yzo:"))
        path.erase(0, 4);
    if (platform::StartsWithNoCase(path, "http"))
        return QUrl(ToQt("yzo:" + path));
    for (char& c : path)
        c = c == '\\' ? '/' : c;
    QUrl url;
    url.setScheme(SchemeName);
    url.setPath(ToQt(path), QUrl::DecodedMode);
    return url;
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

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    Page page;
    const std::string address = FromQt(job->requestUrl().toString(QUrl::FullyEncoded));
    if (platform::Failed(protocol_->Fetch(address, &page))) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(page.bytes.data(), static_cast<qsizetype>(page.bytes.size()));
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArray::fromStdString(page.mimeType), buffer);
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
    } else {
        ORDERFORMS_TRACE(platform::results::REGDB_E_CLASSNOTREG);
    }
    return profile;
}

} // namespace orderforms::ui
