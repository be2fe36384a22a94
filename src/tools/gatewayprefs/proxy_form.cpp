#include "tools/gatewayprefs/proxy_form.h"

#include "platform/error.h"
#include "platform/registry.h"
#include "uistrings/gatewayprefs.h"

#include <algorithm>
#include <charconv>

namespace gatewayprefs {
namespace {

using prefhost::proxy::ProxyType;

constexpr int HighestPort = 65535;

std::string Lower(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) {
        return c < 0x80 ? char(std::tolower(c)) : char(c);
    });
    return text;
}

bool IsPort(const std::string& text)
{
    int port = -1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, port);
    return error == std::errc() && at == end && port >= 0 && port <= HighestPort;
}

} // namespace

void SplitUser(const std::string& stored, std::string& domain, std::string& user)
{
    const std::size_t slash = stored.size() > 1 ? stored.find('\\', 1) : std::string::npos;
    if (slash == std::string::npos) {
        domain.clear();
        user = stored;
    } else {
        domain = stored.substr(0, slash);
        user = stored.substr(slash + 1);
    }
}

ProxyForm LoadProxyForm()
{
    ProxyForm form;
    if (!platform::Guarded(false, [] { return platform::RegistryWritable(); }))
        return form;
    prefhost::proxy::ProxyValues values;
    if (platform::Failed(prefhost::proxy::ReadProxyValues(values)))
        return form;
    form.type = values.type;
    form.requiresAuthentication = values.requiresAuthentication;
    form.address = values.address;
    form.port = values.port;
    SplitUser(values.user, form.domain, form.user);
    form.password = form.confirmation = values.password;
    return form;
}

SaveResult SaveProxyForm(ProxyForm& form)
{
    form.port = Lower(form.port);
    form.user = Lower(form.user);
    if (form.type == ProxyType::Named) {
        const auto refuse = [](const platform::Message& text) {
            return SaveResult{SaveOutcome::Refused, text};
        };
        if (form.password != form.confirmation) {
            form.password.clear();
            form.confirmation.clear();
            return refuse(msg::GatewayConfirmationDiffers);
        }
        if (form.address.empty())
            return refuse(msg::GatewayNeedsAddress);
        if (form.port.empty())
            return refuse(msg::GatewayNeedsPort);
        if (!IsPort(form.port))
            return refuse(msg::GatewayPortRange);
        if (form.requiresAuthentication && form.user.empty())
            return refuse(msg::GatewayNeedsUser);
        if (form.domain.find('\\') != std::string::npos)
            return refuse(msg::GatewayDomainBackslash);
    }
    const prefhost::proxy::ProxyValues values{
        .type = form.type,
        .requiresAuthentication = form.requiresAuthentication,
        .address = form.address,
        .port = form.port,
        .user = form.domain.empty() ? form.user : form.domain + "\\" + form.user,
        .password = form.password,
    };
    if (platform::Failed(prefhost::proxy::WriteProxyValues(values)))
        return {SaveOutcome::NotWritten, msg::GatewayRegistryProblem};
    return {};
}

} // namespace gatewayprefs
