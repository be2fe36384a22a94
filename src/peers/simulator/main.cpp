// PlotterSim: gives the station a simulated plotter and scanner until it is told to end.

#include "peers/console/console_program.h"
#include "peers/simulator/device_simulator.h"
#include "platform/end_request.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace {

constexpr std::string_view Usage = R"(Usage: PlotterSim [OPTION VALUE]...
  --level 128|16|2   the interface level (128)
  --rolls LIST       such as 36,24:vellum,841mm:film (36,24)
  --sheets FOLDER    where sheets are saved ("sheets" in the station folder)
  --memory BYTES     a larger page is taken in bands (67108864)
  --jam-at N         the Nth page jams
  --stop-at N        the plotter asks to stop before the Nth page
  --scanner 128|16   the kind of scanner (128)
  --ring BYTES       the ring of a kind-128 scanner (16777216)
  --metric 0|1|2     the scanner measures in inches (0), millimetres (1), or millimetres
                     with the roll of 707 mm (2)
  --size-mode N      the scanner's size mode for the originals that follow: 1 width found,
                     2 fixed size, 3 other
  --fixed W,L        the fixed width and length for the originals that follow, in the
                     scanner's units
  --trim N           the trim length for the originals that follow, in the scanner's units
  --measured 0|1     whether the scanner measures the length of the originals that follow (1)
  --rescan 0|1       the originals that follow are scanned again (state 5)
  --copies N         copies to order of the originals that follow (0)
  --scan FILE        an original for the scanner: TIFF or CALS; may be repeated
)";

struct Arguments {
    peers::PlotterOptions plotter;
    peers::ScannerOptions scanner;
    std::vector<std::pair<std::string, records::SCAN_DEVICE_STATUS>> originals;
    records::SCAN_DEVICE_STATUS panel = peers::DefaultPanel();

    void Take(std::string_view option, const std::string& value);
};

void Arguments::Take(std::string_view option, const std::string& value)
{
    const auto number = [&] { return peers::OptionNumber<int>(option, value); };
    if (option == "--level") {
        plotter.level = static_cast<records::Destination>(number());
    } else if (option == "--rolls") {
        plotter.rolls.clear();
        for (const std::string& roll : platform::Tokens(value, ","))
            plotter.rolls.push_back(peers::ParseRoll(roll));
    } else if (option == "--sheets") {
        plotter.folder = value;
    } else if (option == "--memory") {
        plotter.memory = number();
    } else if (option == "--jam-at") {
        plotter.jamAtPage = number();
    } else if (option == "--stop-at") {
        plotter.stopAtPage = number();
    } else if (option == "--scanner") {
        scanner.kind = static_cast<plotengine::ScannerKind>(number());
    } else if (option == "--ring") {
        scanner.ringSize = number();
    } else if (option == "--copies") {
        panel.Copies = number();
        panel.OutputMode = panel.Copies > 0 ? 3 : 2;
        panel.SetMode = 3;
        panel.Drawer = 10;
    } else if (option == "--metric") {
        scanner.metric = number() != 0;
        scanner.wideMetricRoll = number() == 2;
    } else if (option == "--size-mode") {
        panel.SizeMode = number();
    } else if (option == "--fixed") {
        const std::vector<std::string> sides = platform::Tokens(value, ",");
        if (sides.size() != 2)
            throw platform::Error(std::string(Usage));
        panel.FixedWidth = peers::OptionNumber<int>(option, sides[0]);
        panel.FixedLength = peers::OptionNumber<int>(option, sides[1]);
    } else if (option == "--trim") {
        panel.TrailingMargin = number();
    } else if (option == "--measured") {
        panel.AutomaticLength = number() != 0;
    } else if (option == "--rescan") {
        constexpr std::uint32_t Rescan = 5;
        panel.StateWord = number() != 0 ? Rescan : 0;
    } else if (option == "--scan") {
        originals.emplace_back(value, panel);
    } else {
        throw platform::Error(std::string(Usage));
    }
}

void Run(std::span<char*> words)
{
    Arguments arguments;
    arguments.plotter.folder = platform::JoinPath(platform::StationFolder(), "sheets");
    peers::TakeOptions(words, Usage, std::bind_front(&Arguments::Take, &arguments));

    const platform::EndRequest end;
    peers::DeviceSimulator device(arguments.plotter, arguments.scanner);
    for (const auto& [path, panel] : arguments.originals)
        device.Feed(path, panel);
    fmt::print("The plotter is ready; its sheets go to {}\n", arguments.plotter.folder);
    std::fflush(stdout);
    end.Wait();
}

} // namespace

int main(int argc, char** argv)
{
    return peers::RunConsoleProgram(argc, argv, Run);
}
