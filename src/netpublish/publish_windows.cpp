#include "netpublish/publish_windows.h"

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

} // namespace netpublish
