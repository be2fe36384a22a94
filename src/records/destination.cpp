#include "records/destination.h"

#include "uistrings/destinations.h"

namespace records {

std::string LoadPlotterTypeName(Destination destination)
{
    static constexpr std::pair<std::uint32_t, uistrings::Text<0>> Names[] = {
        {0x8, msg::OutputOther},
        {0x2, msg::OutputThreeRoll},
        {0x4, msg::OutputPort},
        {0x10, msg::OutputFourRoll},
        {0x20, msg::OutputSystemPrinter},
        {0x40, msg::OutputRasterFile},
        {0x80, msg::OutputSevenDrawer},
        {0x100, msg::OutputCals},
        {0x400, msg::OutputHpgl},
        {0x800, msg::OutputPostScript},
        {0x2000, msg::OutputLayeredDocuments},
        {0x4000, msg::OutputNetworkPlotter},
        {0x8000, msg::OutputPrinterController},
    };
    for (const auto& [bit, name] : Names) {
        if ((Bits(destination) & bit) != 0)
            return name().text;
    }
    return "???";
}

} // namespace records
