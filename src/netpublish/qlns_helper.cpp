#include "netpublish/qlns_helper.h"

#include "netpublish/com_boundary.h"
#include "netpublish/error_records.h"
#include "netpublish/error_report.h"
#include "netpublish/errors.h"
#include "netpublish/proxy_settings.h"
#include "platform/class_table.h"
#include "platform/text.h"

namespace netpublish {
namespace {

using platform::Variant;
using qlnsclient::IQLNSConnection2;
using qlnsclient::IQLNSSession2;

constexpr std::int32_t NamedProxy = 1;

/// A host may carry its port: "service.example:8443".
struct HostAndPort {
    std::string host;
    std::optional<std::int32_t> port;
};

HostAndPort SplitPort(const std::string& typed)
{
    const std::size_t colon = typed.rfind(':');
    if (colon == std::string::npos || typed.find(':') != colon)
        return {typed, std::nullopt};
    const auto port = platform::ParseInteger(std::string_view(typed).substr(colon + 1));
    if (!port || *port < 1 || *port > 65535)
        return {typed, std::nullopt};
    return {typed.substr(0, colon), static_cast<std::int32_t>(*port)};
}

} // namespace

QLNSHelper::~QLNSHelper()
{
    session_.Reset();
    connection_.Reset();
}

HRESULT QLNSHelper::InitConnection(LoginWindows* windows)
{
    windows_ = windows;
    if (connected_ && session_)
        return platform::S_FALSE;
    return ForceInitConnection();
}

HRESULT QLNSHelper::ForceInitConnection()
{
    if (const HRESULT made = MakeConnection(); platform::Failed(made))
        return made;
    const HRESULT result = RunLoginLoop();
    if (result == platform::S_OK)
        connected_ = true;
    return result;
}

HRESULT QLNSHelper::MakeConnection()
{
    if (connection_)
        return platform::S_OK;
    return platform::CreateInstance(qlnsclient::CLSID_QLNSConnection2, connection_);
}

HRESULT QLNSHelper::RunLoginLoop()
{
    // Nobody can be asked: as if the user had cancelled.
    if (!windows_)
        return NETPUB_E_ABORTWIZARD;
    LoginForm form(Settings());
    for (;;) {
        const std::optional<LoginAnswer> immediate = form.Prepare();
        const LoginAnswer answer = immediate ? *immediate : windows_->ShowLogin(form);
        if (answer == LoginAnswer::Ok) {
            const LoginEntry& entry = form.Entry();
            lastHost_ = entry.host;
            if (TryLogin(entry.user, entry.password, entry.host, Settings().secureConnection) !=
                platform::S_OK)
                continue;
            lastUser_ = entry.user;
            form.SaveLoginHistory();
            return platform::S_OK;
        }
        if (answer != LoginAnswer::Register)
            return NETPUB_E_ABORTWIZARD;
        const RegisterAnswer registered = windows_->ShowRegisterNow();
        if (registered == RegisterAnswer::Cancel || registered == RegisterAnswer::Closed)
            return NETPUB_E_ABORTWIZARD;
    }
}

void QLNSHelper::LoadProxyIntoHelper()
{
    std::int32_t type = 0;
    std::int32_t authenticate = 0;
    std::string address;
    std::string port;
    std::string user;
    std::string password;
    if (platform::Failed(
            ReadProxySettingsW(&type, &authenticate, &address, &port, &user, &password))) {
        type = 0;
        address.clear();
        port.clear();
    }
    proxyType_ = Variant(type);
    proxyServer_ = Variant(address);
    proxyPort_ = Variant(port);
    const bool credentials = authenticate != 0 && type == NamedProxy;
    proxyUser_ = credentials ? Variant(std::move(user)) : Variant::Missing();
    proxyPassword_ = credentials ? Variant(std::move(password)) : Variant::Missing();
}

HRESULT QLNSHelper::TryLogin(const std::string& user, const std::string& password,
                             const std::string& host, bool secure)
{
    try {
        if (!connection_)
            CheckCode(MakeConnection());
        LoadProxyIntoHelper();
        Check(connection_->SetProxyInfo(proxyType_, proxyServer_, proxyPort_, proxyUser_,
                                        proxyPassword_),
              connection_);
        const HostAndPort target = SplitPort(host);
        Variant port = Variant::Missing();
        Variant ssl = Variant::Missing();
        if (secure) {
            port = Variant(target.port.value_or(SecurePort));
            ssl = Variant(std::int32_t{1});
        } else if (target.port) {
            port = Variant(*target.port);
        }
        Variant opened;
        Check(connection_->Open(Variant(target.host), Variant(std::string(ServiceObjectPath)),
                                Variant(user), Variant(password), port, ssl, &opened),
              connection_);
        session_ = RequireObject<IQLNSSession2>(opened);
        return platform::S_OK;
    } catch (const basekit::ComError& error) {
        ReportComError(error, "TryLogin");
        if (windows_ && ErrorChainContains(error, HostUnreachable))
            windows_->ShowConnectionHelp();
        return error.code;
    } catch (...) {
        return CurrentFailureCode("TryLogin");
    }
}

} // namespace netpublish
