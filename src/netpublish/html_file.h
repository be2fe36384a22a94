// Showing a local page or an address in the desktop's browser.
#pragma once

#include "platform/hresult.h"

#include <string>

namespace netpublish {

/// Hands the page or address to the desktop's opener as one argument, never through a shell, so
/// that no character of it can start anything else. S_OK once the opener has started, else E_FAIL.
platform::HRESULT OpenHtmlFile(const std::string& pathOrAddress);

} // namespace netpublish
