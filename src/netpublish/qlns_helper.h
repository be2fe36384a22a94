// The session with the document service that every publishing object keeps: made on first use
// through the login dialog, with the station's proxy values, and kept until the object goes.
#pragma once

#include "netpublish/login.h"
#include "platform/hresult.h"
#include "platform/variant.h"
#include "qlnsclient/interfaces.h"

#include <memory>
#include <optional>
#include <string>

namespace netpublish {

using platform::HRESULT;

/// The service's path on its host.
inline constexpr std::string_view ServiceObjectPath = "qlns/qlns_isapi.dll";
inline constexpr std::int32_t SecurePort = 443;
/// The code, in a failure's records, of a host that cannot be reached.
inline constexpr HRESULT HostUnreachable = 12029;

class QLNSHelper {
public:
    QLNSHelper() = default;
    QLNSHelper(const QLNSHelper&) = delete;
    QLNSHelper& operator=(const QLNSHelper&) = delete;
    ~QLNSHelper();

    /// Makes sure a session exists, asking through `windows` (which must outlive the helper) to
    /// log in. S_FALSE (1) when one is open already, S_OK when a login succeeded now,
    /// NETPUB_E_ABORTWIZARD when the user gave up or nobody can be asked, else the failure.
    HRESULT InitConnection(LoginWindows* windows);
    /// Logs in anew through the windows last given, replacing the session.
    HRESULT ForceInitConnection();

    /// The open session, or null.
    platform::Ptr<qlnsclient::IQLNSSession2> Session() const { return session_; }
    bool Connected() const { return connected_; }
    /// The user of the last successful login, the host of the last attempt.
    const std::string& LastUser() const { return lastUser_; }
    const std::string& LastHost() const { return lastHost_; }

    /// One login attempt with the station's proxy values. A host may end in ":port", which then
    /// replaces the port that the secure connection implies. S_OK, or the failure, which is
    /// reported; an unreachable host also shows the connection help.
    HRESULT TryLogin(const std::string& user, const std::string& password, const std::string& host,
                     bool secure);

private:
    HRESULT MakeConnection();
    HRESULT RunLoginLoop();
    void LoadProxyIntoHelper();

    platform::Ptr<qlnsclient::IQLNSConnection2> connection_;
    platform::Ptr<qlnsclient::IQLNSSession2> session_;
    std::string lastUser_;
    std::string lastHost_;
    bool connected_ = false;
    LoginWindows* windows_ = nullptr;
    platform::Variant proxyType_;
    platform::Variant proxyServer_;
    platform::Variant proxyPort_;
    platform::Variant proxyUser_;
    platform::Variant proxyPassword_;
};

} // namespace netpublish
