// ControllerSim: gives the station a simulated printer controller until it is told to end.

#include "peers/console/console_program.h"
#include "peers/controller/controller_simulator.h"
#include "platform/end_request.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"

namespace {

constexpr std::string_view Usage = R"(Usage: ControllerSim [OPTION VALUE]...
Becomes this station's printer controller, in place of any that is set up.
  --jobs FOLDER     where jobs are kept ("controller" in the station folder)
  --printer NAME    KLV150, KLV120, KLV130 or KLV156 (KLV150)
  --version TEXT    such as 219.9.2000.001 (500.2.2002.041)
  --trays N         sheet trays beside the three rolls (0)
  --folder 0|1      a folder with punch, reinforcer and two belts (1)
  --stacker N       bins of a high-capacity stacker (0)
  --sorter N        bins of a sorter (0)
  --rpc-port N      (any that is free)
  --lpd-port N      (any that is free)
  --fault KIND      refuse, drop, refuse-data or slow)";

struct Arguments {
    std::string jobs = platform::JoinPath(platform::StationFolder(), "controller");
    peers::ControllerOptions controller;
    peers::ControllerPorts ports;
    peers::LpdFault fault = peers::LpdFault::None;

    void Take(std::string_view option, const std::string& value);
};

void Arguments::Take(std::string_view option, const std::string& value)
{
    using enum peers::LpdFault;
    constexpr int A3 = 1233;
    const std::map<std::string, peers::LpdFault> faults = {
        {"refuse", RefuseJob}, {"drop", DropLine}, {"refuse-data", RefuseData}, {"slow", Slow}};
    const auto number = [&] { return peers::OptionNumber<std::uint16_t>(option, value); };
    if (option == "--jobs")
        jobs = value;
    else if (option == "--printer")
        controller.printer = value;
    else if (option == "--version")
        controller.version = value;
    else if (option == "--trays")
        controller.feeds.insert(controller.feeds.end(), number(), {controllerlink::TrayFeed, A3});
    else if (option == "--folder")
        controller.folder = number() != 0;
    else if (option == "--stacker")
        controller.stackerBins = number();
    else if (option == "--sorter")
        controller.sorterBins = number();
    else if (option == "--rpc-port")
        ports.rpc = number();
    else if (option == "--lpd-port")
        ports.lpd = number();
    else if (option == "--fault" && faults.contains(value))
        fault = faults.at(value);
    else
        throw platform::Error(std::string(Usage));
}

void Run(std::span<char*> words)
{
    Arguments arguments;
    peers::TakeOptions(words, Usage, std::bind_front(&Arguments::Take, &arguments));

    const platform::EndRequest end;
    peers::ControllerSimulator controller(arguments.jobs, arguments.controller, arguments.ports);
    controller.SetFault(arguments.fault);
    controller.Install();
    fmt::print("The controller is ready (RPC port {}, LPD port {}); its jobs go to {}\n",
               controller.Ports().rpc, controller.Ports().lpd, arguments.jobs);
    std::fflush(stdout);
    end.Wait();
}

} // namespace

int main(int argc, char** argv)
{
    return peers::RunConsoleProgram(argc, argv, Run);
}
