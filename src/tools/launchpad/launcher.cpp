#include "tools/launchpad/launcher.h"

#include "platform/error.h"
#include "platform/message_window.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "plotengine/print/printer_family.h"

#include <cstdlib>
#include <thread>

namespace launchpad {
namespace {

void Report(const platform::Message& message)
{
    platform::Show(
        {.message = message, .icon = platform::Icon::Information, .caption = "LaunchPad"});
}

bool Start(const std::string& program, const std::vector<std::string>& arguments)
{
    try {
        platform::StartDetached({program, arguments});
        return true;
    } catch (const platform::Error& failure) {
        Report(failure.GetMessage());
        return false;
    }
}

/// An empty entry would stand for the current folder, so none is made.
void PutInFrontOfPath(const std::string& folder)
{
    const char* const old = std::getenv("PATH");
    if (folder.empty())
        return;
    const std::string first = platform::ResolvePath(folder);
    setenv("PATH", (old != nullptr && *old != '\0' ? first + ':' + old : first).c_str(), 1);
}

bool PrintHostRuns()
{
    return platform::FindWindowByTag(platform::PrintHostTag).has_value();
}

bool WaitForPrintHost(std::chrono::milliseconds patience)
{
    constexpr std::chrono::milliseconds Pause{100};
    for (; !PrintHostRuns(); patience -= Pause) {
        if (patience.count() <= 0)
            return false;
        std::this_thread::sleep_for(Pause);
    }
    return true;
}

} // namespace

LaunchResult Launch(const std::vector<std::string>& arguments, const LaunchOptions& options)
{
    const platform::RegistryKey partner(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Quorrel");
    if (!partner.Exists())
        return LaunchResult::NoPartnerKey;
    const std::optional<std::string> common = partner.ReadString("Common");
    if (!common)
        return LaunchResult::NoCommonFolder;
    PutInFrontOfPath(*common);

    if (plotengine::PrinterFamilyInstalled() && !PrintHostRuns()) {
        // The operator may still start it by hand.
        Start(options.printHost, {});
        if (!WaitForPrintHost(options.hostPatience)) {
            Report("The print host did not start, so ShopFloor was not started either.");
            return LaunchResult::NoPrintHost;
        }
    }
    return Start(options.jobProgram, arguments) ? LaunchResult::Started
                                                : LaunchResult::JobProgramFailed;
}

} // namespace launchpad
