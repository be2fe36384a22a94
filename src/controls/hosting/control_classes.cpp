#include "controls/hosting/control_classes.h"

#include <algorithm>
#include <string>

namespace controls {

std::string_view VersionIndependent(std::string_view progId)
{
    const std::size_t dot = progId.rfind('.');
    const std::string_view version = dot == std::string_view::npos ? "" : progId.substr(dot + 1);
    const bool numbered = !version.empty() && std::ranges::all_of(version, [](char each) {
        return each >= '0' && each <= '9';
    });
    return numbered ? progId.substr(0, dot) : progId;
}

platform::ClassServer ServeControl(const ControlClasses& classes)
{
    const std::string library(classes.library);
    std::vector<platform::ClassInfo> served{
        {.clsid = classes.control,
         .progId = std::string(classes.progId),
         .versionIndependentProgId = std::string(VersionIndependent(classes.progId)),
         .description = library + " Control",
         .create = classes.create,
         .threadingModel = "Apartment",
         .programmable = classes.programmable}};
    if (classes.page)
        served.push_back({.clsid = *classes.page,
                          .progId = std::string(classes.pageProgId),
                          .description = library + " Property Page",
                          .create = classes.createPage,
                          .threadingModel = "Apartment"});
    served.insert(served.end(), classes.others.begin(), classes.others.end());
    return platform::ClassServer(library, platform::liveObjectsOfModule, std::move(served));
}

} // namespace controls
