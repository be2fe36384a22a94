#include "netpublish/print_destinations.h"

#include "netpublish/install_folder.h"
#include "netpublish/settings.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <optional>

namespace netpublish {
namespace {

constexpr std::size_t LinesPerPrinter = 3;
constexpr std::string_view SampleFolder = R"(C:\Incoming)";

PrintDestination Printer(std::string folder, std::string name, std::string description)
{
    return {.kind = PrintersRow,
            .bitmap = picture::Printer,
            .result = PrintWizardResult::Printer,
            .name = std::move(name),
            .description = std::move(description),
            .folder = std::move(folder)};
}

std::string PrinterLine(std::string_view line)
{
    // A character is a character whatever the file's encoding; the limit counts characters.
    return platform::Characters(platform::TrimRight(line), 0, LongestPrinterLine);
}

} // namespace

const std::array<PrintDestination, DestinationRows>& DestinationTable()
{
    static const std::array<PrintDestination, DestinationRows> table = {{
        {0,
         picture::ServiceVault,
         PrintWizardResult::ServiceVault,
         "Tessary Vault",
         "Tessary Online Service",
         {}},
        {1, picture::Printer, PrintWizardResult::PrintToFile, "Print to File", {}, {}},
        {2,
         picture::LocalVault,
         PrintWizardResult::LocalVault,
         "Mirelda Vault",
         "Local Mirelda Tessary Online Vault",
         {}},
        {3, picture::Plotter, PrintWizardResult::Printer, "Q250 Plotter", {}, {}},
    }};
    return table;
}

std::string PrintersFilePath()
{
    const std::string& folder = Settings().commonFolder;
    return platform::ResolvePath(
        platform::JoinPath(folder.empty() ? InstallFolder() : folder, PrintersFileName));
}

bool ReadPrintersFile(const std::string& path, std::vector<PrintDestination>& list)
{
    const std::optional<std::string> text =
        platform::Guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
            return platform::ReadTextFile(path);
        });
    if (!text) {
        list.push_back(
            Printer(std::string(SampleFolder), "Q250 Server", "A Q250 in the plot room."));
        list.push_back(Printer(std::string(SampleFolder), "KLV600", "A KLV600 in the plot room."));
        return false;
    }
    std::vector<std::string> lines = platform::Split(*text, '\n');
    // What follows the last line feed is a last line only when it holds something.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (std::size_t at = 0; at + LinesPerPrinter <= lines.size(); at += LinesPerPrinter) {
        list.push_back(Printer(PrinterLine(lines[at]), PrinterLine(lines[at + 1]),
                               PrinterLine(lines[at + 2])));
    }
    return true;
}

std::vector<PrintDestination> WizardDestinations(const std::vector<std::int32_t>& rows)
{
    std::vector<PrintDestination> list;
    for (const std::int32_t row : rows) {
        if (row < 0 || row >= static_cast<std::int32_t>(DestinationRows))
            continue;
        if (row == PrintersRow)
            (void)ReadPrintersFile(PrintersFilePath(), list);
        else
            list.push_back(DestinationTable()[static_cast<std::size_t>(row)]);
    }
    return list;
}

} // namespace netpublish
