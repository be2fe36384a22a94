// The station's proxy values as the document-service connection takes them.
#pragma once

#include "platform/hresult.h"

#include <cstdint>
#include <string>

namespace netpublish {

/// Reads the values that the proxy settings program writes, through its own reader. Texts that an
/// older station stored in its code page arrive as UTF-8. The result is the reader's: S_OK,
/// E_INVALIDARG when an out argument is missing, or the registry's failure, in which case the
/// values read before it are filled in and the others have their defaults.
[[nodiscard]] platform::HRESULT ReadProxySettingsW(std::int32_t* type,
                                                   std::int32_t* requiresAuthentication,
                                                   std::string* address, std::string* port,
                                                   std::string* user, std::string* password);

} // namespace netpublish
