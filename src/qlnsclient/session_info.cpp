#include "qlnsclient/session_info.h"

#include "qlnsclient/messages.h"
#include "qlnsclient/properties.h"

namespace qlnsclient {

using namespace platform::results;

SessionInfo::~SessionInfo()
{
    Close();
}

HRESULT SessionInfo::get_Host(Variant* value)
{
    return Locked([&] { return GetText(host_, value); });
}
HRESULT SessionInfo::put_Host(const Variant& value)
{
    return Locked([&] { return PutText(host_, value); });
}
HRESULT SessionInfo::get_Object(Variant* value)
{
    return Locked([&] { return GetText(object_, value); });
}
HRESULT SessionInfo::put_Object(const Variant& value)
{
    return Locked([&] { return PutText(object_, value); });
}
HRESULT SessionInfo::get_SessionID(Variant* value)
{
    return Locked([&] { return GetText(sessionId_, value); });
}
HRESULT SessionInfo::put_SessionID(const Variant& value)
{
    return Locked([&] { return PutText(sessionId_, value); });
}
HRESULT SessionInfo::get_Port(Variant* value)
{
    return Locked([&] { return GetInt32(static_cast<std::uint16_t>(port_), value); });
}
HRESULT SessionInfo::put_Port(const Variant& value)
{
    return Locked([&] { return PutInt16(port_, value); });
}
HRESULT SessionInfo::get_UserID(Variant* value)
{
    return Locked([&] { return GetText(userId_, value); });
}
HRESULT SessionInfo::put_UserID(const Variant& value)
{
    return Locked([&] { return PutText(userId_, value); });
}
HRESULT SessionInfo::get_SSL(Variant* value)
{
    return Locked([&] { return GetInt32(ssl_, value); });
}
HRESULT SessionInfo::put_SSL(const Variant& value)
{
    return Locked([&] { return PutInt32(ssl_, value); });
}

HRESULT SessionInfo::SetProxyInfo(const Variant& type, const Variant& server, const Variant& port,
                                  const Variant& username, const Variant& password)
{
    return RunMember(nullptr, [&] {
        const std::int32_t kind = Int32Of(type);
        if (kind != static_cast<std::int32_t>(ProxyKind::Named)) {
            std::lock_guard lock(mutex_);
            proxyType_ = kind;
            return S_OK;
        }
        if (IsMissing(server))
            ThrowWin32(DISP_E_BADPARAMCOUNT);
        std::string serverText = TextOf(server);
        const std::int32_t portNumber = IsMissing(port) ? 80 : Int32Of(port);
        std::string user = TextOr(username, "");
        std::string secret = TextOr(password, "");
        std::lock_guard lock(mutex_);
        proxyType_ = kind;
        proxyServer_ = std::move(serverText);
        proxyPort_ = portNumber;
        proxyUsername_ = std::move(user);
        proxyPassword_ = std::move(secret);
        return S_OK;
    });
}

HRESULT SessionInfo::get_hInternet(std::int32_t* value)
{
    return get_hSession(value);
}
HRESULT SessionInfo::put_hInternet(std::int32_t value)
{
    return put_hSession(value);
}
HRESULT SessionInfo::get_hSession(std::int32_t* value)
{
    if (!value)
        return E_POINTER;
    return Locked([&] {
        *value = connections_ ? 1 : 0;
        return S_OK;
    });
}
HRESULT SessionInfo::put_hSession(std::int32_t value)
{
    if (value != 0)
        return E_INVALIDARG;
    return Locked([&] {
        connections_.reset();
        return S_OK;
    });
}

HRESULT SessionInfo::get_ProxyType(std::int32_t* value)
{
    return CopyOut(proxyType_, value);
}
HRESULT SessionInfo::get_ProxyPort(std::int32_t* value)
{
    return CopyOut(proxyPort_, value);
}
HRESULT SessionInfo::get_ProxyServer(std::string* value)
{
    return CopyOut(proxyServer_, value);
}
HRESULT SessionInfo::get_ProxyUsername(std::string* value)
{
    return CopyOut(proxyUsername_, value);
}
HRESULT SessionInfo::get_ProxyPassword(std::string* value)
{
    return CopyOut(proxyPassword_, value);
}

RequestTarget SessionInfo::Target()
{
    std::unique_lock lock(mutex_);
    if (host_.empty()) {
        lock.unlock();
        ThrowWinInet(net::NameNotResolved);
    }
    if (proxyType_ < 0 || proxyType_ > static_cast<std::int32_t>(ProxyKind::Environment)) {
        lock.unlock();
        ThrowComFailure(E_INVALIDARG);
    }
    return {.host = host_,
            .port = static_cast<std::uint16_t>(port_),
            .secure = ssl_ != 0,
            .path = object_,
            .proxy = static_cast<ProxyKind>(proxyType_),
            .proxyServer = proxyServer_,
            .proxyPort = proxyPort_,
            .proxyUsername = proxyUsername_,
            .proxyPassword = proxyPassword_};
}

std::shared_ptr<ConnectionPool> SessionInfo::Connections()
{
    std::lock_guard lock(mutex_);
    if (!connections_)
        connections_ = std::make_shared<ConnectionPool>();
    return connections_;
}

std::string SessionInfo::SessionId()
{
    std::lock_guard lock(mutex_);
    return sessionId_;
}

HRESULT SessionInfo::InterfaceSupportsErrorInfo(const Guid& iid)
{
    return iid == IQLNSSessionInfo::Iid ? S_OK : S_FALSE;
}

Ptr<IQlnsSessionState> StateOf(const Ptr<IQLNSSessionInfo2>& info)
{
    if (!info)
        ThrowComFailure(E_UNEXPECTED);
    auto state = info.As<IQlnsSessionState>();
    if (!state)
        ThrowComFailure(E_NOINTERFACE);
    return state;
}

} // namespace qlnsclient
