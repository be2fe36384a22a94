#include "netpublish/install_folder.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"

#include <optional>

namespace netpublish {

std::string InstallFolder()
{
    using platform::RegistryKey, platform::RegistryRoot;
    const auto recorded = platform::Guarded(std::optional<std::string>(), [] {
        for (const std::string_view key : {CommonFolderKey, PartnerFolderKey}) {
            auto folder =
                RegistryKey(RegistryRoot::LocalMachine, key).ReadString(CommonFolderValue);
            if (folder && !folder->empty())
                return folder;
        }
        return std::optional<std::string>();
    });
    if (recorded)
        return platform::WithoutTrailingSeparator(platform::ResolvePath(*recorded));
    return platform::ProgramFolder();
}

} // namespace netpublish
