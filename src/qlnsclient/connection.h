// The connection: logs on and hands out sessions that share its session info, and answers the
// two calls that need no session.
#pragma once

#include "platform/error_info.h"
#include "qlnsclient/interfaces.h"
#include "qlnsclient/session_info.h"
#include "qlnsclient/value_stream.h"

#include <functional>

namespace qlnsclient {

/// The protocol version of this client.
inline constexpr const char* ClientVersion = "1.6";

class Connection : public platform::Object<IQLNSConnection3, platform::ISupportErrorInfo> {
public:
    Connection();

    HRESULT Open(const Variant& host, const Variant& object, const Variant& username,
                 const Variant& password, const Variant& port, const Variant& ssl,
                 Variant* session) override;
    HRESULT OpenByUserID(const Variant& host, const Variant& object, const Variant& userId,
                         const Variant& port, const Variant& ssl, Variant* session) override;
    HRESULT OpenBySessionID(const Variant& host, const Variant& object, const Variant& sessionId,
                            const Variant& port, const Variant& ssl, Variant* session) override;
    HRESULT SetProxyInfo(const Variant& type, const Variant& server, const Variant& port,
                         const Variant& username, const Variant& password) override;
    HRESULT DbgPrint(const Variant& message) override;
    HRESULT DbgPrintLn(const Variant& message) override;
    HRESULT GetUrl(const Variant& host, const Variant& object, const Variant& urlId,
                   Variant* url) override;
    HRESULT GetVersionInfo(const Variant& host, const Variant& object, Variant* clientVersion,
                           Variant* serverVersion, Variant* currentClientVersion) override;
    HRESULT get_Errors(Variant* errors) override;

    HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override;

private:
    enum class Logon { Password, UserId, SessionId };
    static std::string_view LogonOperation(Logon logon);
    HRESULT OpenSession(Logon logon, const Variant& host, const Variant& object,
                        const Variant& first, const Variant& second, const Variant& port,
                        const Variant& ssl, Variant* session);
    /// Runs a call against another host and object, putting back the settings afterwards.
    HRESULT Elsewhere(const Variant& host, const Variant& object,
                      const std::function<void(QlnsValueStream&, IQlnsSessionState&)>& call);

    Ptr<IQLNSSessionInfo2> info_;
};

} // namespace qlnsclient
