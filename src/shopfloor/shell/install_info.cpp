#include "shopfloor/shell/install_info.h"

#include "platform/registry.h"

namespace shopfloor::shell {
namespace {

platform::RegistryKey InstallKey()
{
    return {platform::RegistryRoot::LocalMachine, platform::InstallerKey};
}

} // namespace

std::string GetAppTitle()
{
    return std::string(InstallKey().Read("Version") ? "Wuq Plovi Desk" : ProgramName);
}

std::optional<std::string> ReadInstallInfo(std::string_view name)
{
    return InstallKey().ReadString(name);
}

Group4OutOption ReadGroup4OutOption()
{
    if (!InstallKey().Exists())
        return Group4OutOption::NoInstallKey;
    const auto value = InstallKey().Read("Group4Out");
    if (!value)
        return Group4OutOption::Missing;
    return std::holds_alternative<std::string>(*value) ? Group4OutOption::Set
                                                       : Group4OutOption::NotText;
}

} // namespace shopfloor::shell
