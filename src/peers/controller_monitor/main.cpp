// ControllerMonitor: publishes the status of the station's printer controller until it is told to
// end. Without that status, nothing is printed to the controller.

#include "controllerlink/control/status_monitor.h"
#include "controllerlink/settings.h"
#include "peers/console/console_program.h"
#include "platform/end_request.h"
#include "platform/error.h"

namespace {

using namespace controllerlink;

constexpr const char* Usage = R"(Usage: ControllerMonitor [PRINTER ADDRESS [CALL-LOG]]
The arguments set the station's controller up; they are kept for later starts.)";

void SetUp(std::span<char*> words)
{
    if (words.size() != 2 && words.size() != 3)
        throw platform::Error(Usage);
    StoreControllerPrinterSetting(TextSetting::PrinterName, words[0]);
    StoreControllerPrinterSetting(TextSetting::Address, words[1]);
    StoreCallLog(words.size() == 3 ? words[2] : "");
}

} // namespace

int main(int argc, char** argv)
{
    return peers::RunConsoleProgram(argc, argv, [](std::span<char*> words) {
        if (!words.empty() || !ReadControllerPrinterSettings(TextSetting::Address))
            SetUp(words);
        const platform::EndRequest end;
        const StatusMonitor monitor;
        fmt::print("The controller {}.\n", ReadStatusRecord() ? "answers" : "does not answer yet");
        std::fflush(stdout);
        end.Wait();
    });
}
