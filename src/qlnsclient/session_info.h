// The state that a connection shares with its sessions and every object they hand out: where the
// service is, who is logged on, how to reach it, and the connections kept alive between calls.
#pragma once

#include "platform/error_info.h"
#include "qlnsclient/http_exchange.h"
#include "qlnsclient/interfaces.h"

#include <memory>
#include <mutex>

namespace qlnsclient {

/// What the library's own code reads of a session info, beside its automation members.
struct IQlnsSessionState : IUnknown {
    static constexpr Guid Iid = Guid::Of("{6B1D7F4C-2E0A-4C8B-9D3E-5A7F1C2B8E40}");
    /// The settings in force now. An empty host fails with the network error 12007, an unknown
    /// proxy type with E_INVALIDARG.
    virtual RequestTarget Target() = 0;
    /// The kept connections, made on first use; one set however many threads ask at once.
    virtual std::shared_ptr<ConnectionPool> Connections() = 0;
    virtual std::string SessionId() = 0;
};

class SessionInfo
    : public platform::Object<IQLNSSessionInfo2, IQlnsSessionState, platform::ISupportErrorInfo> {
public:
    SessionInfo() = default;
    ~SessionInfo() override;

    HRESULT get_Host(Variant* value) override;
    HRESULT put_Host(const Variant& value) override;
    HRESULT get_Object(Variant* value) override;
    HRESULT put_Object(const Variant& value) override;
    HRESULT get_SessionID(Variant* value) override;
    HRESULT put_SessionID(const Variant& value) override;
    HRESULT get_Port(Variant* value) override;
    HRESULT put_Port(const Variant& value) override;
    HRESULT get_UserID(Variant* value) override;
    HRESULT put_UserID(const Variant& value) override;
    HRESULT Close() override { return platform::S_OK; }
    HRESULT get_SSL(Variant* value) override;
    HRESULT put_SSL(const Variant& value) override;
    HRESULT SetProxyInfo(const Variant& type, const Variant& server, const Variant& port,
                         const Variant& username, const Variant& password) override;
    HRESULT get_hInternet(std::int32_t* value) override;
    HRESULT put_hInternet(std::int32_t value) override;
    HRESULT get_hSession(std::int32_t* value) override;
    HRESULT put_hSession(std::int32_t value) override;
    HRESULT get_ProxyType(std::int32_t* value) override;
    HRESULT get_ProxyPort(std::int32_t* value) override;
    HRESULT get_ProxyServer(std::string* value) override;
    HRESULT get_ProxyUsername(std::string* value) override;
    HRESULT get_ProxyPassword(std::string* value) override;

    RequestTarget Target() override;
    std::shared_ptr<ConnectionPool> Connections() override;
    std::string SessionId() override;

    HRESULT InterfaceSupportsErrorInfo(const Guid& iid) override;

private:
    template <class Body>
    HRESULT Locked(Body&& body)
    {
        std::lock_guard lock(mutex_);
        return body();
    }
    template <class T>
    HRESULT CopyOut(const T& field, T* value)
    {
        if (!value)
            return platform::E_POINTER;
        std::lock_guard lock(mutex_);
        *value = field;
        return platform::S_OK;
    }

    std::mutex mutex_;
    std::string host_;
    std::string object_;
    std::string sessionId_;
    std::string userId_;
    std::int16_t port_ = 80;
    std::int32_t ssl_ = 0;
    std::int32_t proxyType_ = static_cast<std::int32_t>(ProxyKind::Environment);
    std::int32_t proxyPort_ = 80;
    std::string proxyServer_;
    std::string proxyUsername_;
    std::string proxyPassword_;
    std::shared_ptr<ConnectionPool> connections_;
};

/// The library's own state interface of a session info given by a caller; throws E_NOINTERFACE
/// for a foreign object.
Ptr<IQlnsSessionState> StateOf(const Ptr<IQLNSSessionInfo2>& info);

} // namespace qlnsclient
