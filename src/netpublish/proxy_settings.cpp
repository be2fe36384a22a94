#include "netpublish/proxy_settings.h"

#include "platform/text.h"
#include "prefhost/proxy/proxy_values.h"

namespace netpublish {

platform::HRESULT ReadProxySettingsW(std::int32_t* type, std::int32_t* requiresAuthentication,
                                     std::string* address, std::string* port, std::string* user,
                                     std::string* password)
{
    if (!type || !requiresAuthentication || !address || !port || !user || !password)
        return platform::E_INVALIDARG;
    prefhost::proxy::ProxyValues values;
    const platform::HRESULT result = prefhost::proxy::ReadProxyValues(values);
    *type = static_cast<std::int32_t>(values.type);
    *requiresAuthentication = values.requiresAuthentication ? 1 : 0;
    *address = platform::DecodeStoredText(values.address);
    *port = platform::DecodeStoredText(values.port);
    *user = platform::DecodeStoredText(values.user);
    *password = platform::DecodeStoredText(values.password);
    return result;
}

} // namespace netpublish
