#include "tools/driverinstall/install_script.h"

#include "platform/messenger.h"
#include "platform/paths.h"
#include "tools/driverinstall/inf_script.h"
#include "uistrings/driverinstall.h"

#include <atomic>

namespace driverinstall {
namespace {

constexpr std::size_t ShortestFolder = 3;
constexpr unsigned DriverCopyStyle = copy::SourcePathAbsolute | copy::NoSkip | copy::Newer;

void Say(const platform::Message& text)
{
    platform::Show({.message = text,
                    .buttons = platform::Buttons::Ok,
                    .caption = msg::DriverInstallCaption().text});
}

/// The number by which the box before the copy names the opened script.
unsigned NextHandle()
{
    static std::atomic<unsigned> next = 1;
    return next++;
}

} // namespace

void ExecuteInstallScript(std::string_view folder, std::string_view infName, const char* className)
{
    if (folder.size() < ShortestFolder || infName.empty())
        return;
    const std::string root = platform::ResolvePath(std::string(folder));
    const std::string path = platform::JoinPath(root, infName);
    int error = 0;
    const std::optional<InfScript> script = InfScript::Open(path, className, error);
    // A script that cannot be opened is told like a failed copy: the installer's result is 0
    // either way, and the user must learn that nothing was installed.
    if (!script)
        return Say(msg::DriverScriptFailed(infName, folder, error));
    Say(msg::DriverAboutToCall(NextHandle(), infName, folder));
    if (const int failure = InstallFile(&*script, root, DriverFile, DriverCopyStyle))
        Say(msg::DriverScriptFailed(infName, folder, failure));
    else
        Say(msg::DriverScriptRun);
}

} // namespace driverinstall
