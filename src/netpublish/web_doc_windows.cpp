#include "netpublish/web_doc_windows.h"

#include <atomic>

namespace netpublish {
namespace {

std::atomic<WebDocWindows*> installedWindows{nullptr};

} // namespace

WebDocWindows* SetWebDocWindows(WebDocWindows* windows)
{
    return installedWindows.exchange(windows);
}

WebDocWindows* CurrentWebDocWindows()
{
    return installedWindows;
}

} // namespace netpublish
