#include "netpublish/publish_windows.h"

#include "netpublish/errors.h"

#include <atomic>

namespace netpublish {
namespace {

std::atomic<PublishWindows*> installedWindows = nullptr;
std::atomic<std::intptr_t> parentWindow = 0;

} // namespace

void SetModuleParentWindow(std::intptr_t window)
{
    parentWindow = window;
}

std::intptr_t ModuleParentWindow()
{
    return parentWindow;
}

PublishWindows* SetPublishWindows(PublishWindows* windows)
{
    return installedWindows.exchange(windows);
}

PublishWindows* CurrentPublishWindows()
{
    return installedWindows;
}

HRESULT PublishWindows::RunPageSettings(std::intptr_t, const std::string&,
                                        const platform::Ptr<IKzwRZMInfo>&)
{
    return NETPUB_S_CANCELWIZARD;
}

} // namespace netpublish
