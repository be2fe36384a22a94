#include "qlnsclient/connection.h"

#include "qlnsclient/properties.h"
#include "qlnsclient/session.h"

namespace qlnsclient {

using namespace platform::results;

namespace {

constexpr std::int32_t ServicePort = 80;

} // namespace

std::string_view Connection::LogonOperation(Logon logon)
{
    switch (logon) {
    case Logon::Password: return "Open";
    case Logon::UserId: return "OpenByUserID";
    case Logon::SessionId: return "OpenBySessionID";
    }
    return {};
}

Connection::Connection() : info_(platform::MakeObject<SessionInfo>()) {}

HRESULT Connection::Open(const Variant& host, const Variant& object, const Variant& username,
                         const Variant& password, const Variant& port, const Variant& ssl,
                         Variant* session)
{
    return OpenSession(Logon::Password, host, object, username, password, port, ssl, session);
}

HRESULT Connection::OpenByUserID(const Variant& host, const Variant& object, const Variant& userId,
                                 const Variant& port, const Variant& ssl, Variant* session)
{
    return OpenSession(Logon::UserId, host, object, userId, Variant(), port, ssl, session);
}

HRESULT Connection::OpenBySessionID(const Variant& host, const Variant& object,
                                    const Variant& sessionId, const Variant& port,
                                    const Variant& ssl, Variant* session)
{
    return OpenSession(Logon::SessionId, host, object, sessionId, Variant(), port, ssl, session);
}

HRESULT Connection::OpenSession(Logon logon, const Variant& host, const Variant& object,
                                const Variant& first, const Variant& second, const Variant& port,
                                const Variant& ssl, Variant* session)
{
    if (!session)
        return E_POINTER;
    return RunMember(nullptr, [&] {
        auto created = platform::MakeObject<Session>();
        Check(info_->put_Host(host));
        Check(info_->put_Object(object));
        if (!IsMissing(port))
            Check(info_->put_Port(port));
        if (!IsMissing(ssl))
            Check(info_->put_SSL(ssl));
        Check(created->put_SessionInfo(Variant(Ptr<platform::IDispatch>(info_))));
        const auto state = StateOf(info_);
        std::string sessionId;
        try {
            // A user and password, or a user identifier, are given a session identifier; a
            // session that is known already is taken up with its own.
            std::vector<std::string> fields{TextOf(first)};
            if (logon == Logon::Password)
                fields.push_back(TextOf(second));
            QlnsValueStream stream(state);
            stream.Call([&](QlnsValueStream& s) {
                s.WriteString(LogonOperation(logon));
                for (const std::string& field : fields)
                    s.WriteString(field);
            });
            sessionId = logon == Logon::SessionId ? fields.front() : stream.ReadString();
            stream.ReadClosingInt32();
        } catch (const cmnlib::exception&) {
            Check(info_->put_hSession(0)); // the next call connects anew
            throw;
        }
        Check(info_->put_SessionID(Variant(sessionId)));
        *session = Variant(created.As<platform::IDispatch>());
        return S_OK;
    });
}

HRESULT Connection::SetProxyInfo(const Variant& type, const Variant& server, const Variant& port,
                                 const Variant& username, const Variant& password)
{
    return info_->SetProxyInfo(type, server, port, username, password);
}

HRESULT Connection::DbgPrint(const Variant& message)
{
    return PrintDebug(message, "");
}

HRESULT Connection::DbgPrintLn(const Variant& message)
{
    return PrintDebug(message, "\n");
}

HRESULT Connection::Elsewhere(const Variant& host, const Variant& object,
                              const std::function<void(QlnsValueStream&, IQlnsSessionState&)>& call)
{
    return RunMember(nullptr, [&] {
        // A session info of the call's own, so that the shared one, and the sessions that use
        // it, never see another host, object or port, not even while the call runs.
        auto own = platform::MakeObject<SessionInfo>();
        Variant ssl;
        std::int32_t proxyType = 0;
        std::int32_t proxyPort = 0;
        std::string proxyServer, proxyUser, proxySecret;
        Check(info_->get_SSL(&ssl));
        Check(info_->get_ProxyType(&proxyType));
        Check(info_->get_ProxyPort(&proxyPort));
        Check(info_->get_ProxyServer(&proxyServer));
        Check(info_->get_ProxyUsername(&proxyUser));
        Check(info_->get_ProxyPassword(&proxySecret));
        Check(own->put_Host(host));
        Check(own->put_Object(object));
        Check(own->put_Port(Variant(ServicePort)));
        Check(own->put_SSL(ssl));
        Check(own->SetProxyInfo(Variant(proxyType), Variant(proxyServer), Variant(proxyPort),
                                Variant(proxyUser), Variant(proxySecret)));
        const auto state = StateOf(own);
        QlnsValueStream stream(state);
        call(stream, *state);
        return S_OK;
    });
}

HRESULT Connection::GetUrl(const Variant& host, const Variant& object, const Variant& urlId,
                           Variant* url)
{
    if (!url)
        return E_POINTER;
    return Elsewhere(host, object, [&](QlnsValueStream& stream, IQlnsSessionState&) {
        const std::string id = TextOf(urlId);
        stream.Call([&](QlnsValueStream& s) {
            s.WriteString("GetURL");
            s.WriteString(id);
        });
        std::string text = stream.ReadString();
        static_cast<void>(stream.ReadInt32());
        stream.ReadClosingInt32();
        *url = Variant(std::move(text));
    });
}

HRESULT Connection::GetVersionInfo(const Variant& host, const Variant& object,
                                   Variant* clientVersion, Variant* serverVersion,
                                   Variant* currentClientVersion)
{
    if (!clientVersion || !serverVersion || !currentClientVersion)
        return E_POINTER;
    return Elsewhere(host, object, [&](QlnsValueStream& stream, IQlnsSessionState&) {
        stream.Call([](QlnsValueStream& s) { s.WriteString("GetVersionInfo"); });
        std::string server = stream.ReadString();
        std::string current = stream.ReadString();
        static_cast<void>(stream.ReadInt32());
        stream.ReadClosingInt32();
        *clientVersion = Variant(ClientVersion);
        *serverVersion = Variant(std::move(server));
        *currentClientVersion = Variant(std::move(current));
    });
}

HRESULT Connection::get_Errors(Variant* errors)
{
    if (!errors)
        return E_POINTER;
    *errors = Variant(Ptr<platform::IDispatch>());
    return S_OK;
}

HRESULT Connection::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSConnection::Iid || iid == IQLNSConnection2::Iid ||
                   iid == IQLNSConnection3::Iid
               ? S_OK
               : S_FALSE;
}

} // namespace qlnsclient
