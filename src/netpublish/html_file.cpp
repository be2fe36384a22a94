#include "netpublish/html_file.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace netpublish {
namespace {

bool IsAddress(const std::string& text)
{
    const std::size_t colon = text.find("://");
    return colon != std::string::npos && colon > 1 &&
           text.find_first_of("\\/") > colon; // "C://x" and "a/b://c" are paths
}

} // namespace

platform::HRESULT OpenHtmlFile(const std::string& pathOrAddress)
{
    if (pathOrAddress.empty())
        return platform::E_INVALIDARG;
    return platform::Guarded(platform::E_FAIL, [&] {
        const std::string target =
            IsAddress(pathOrAddress) ? pathOrAddress : platform::AbsolutePath(pathOrAddress);
        platform::StartDetached({.program = "xdg-open", .arguments = {target}});
        return platform::S_OK;
    });
}

} // namespace netpublish
