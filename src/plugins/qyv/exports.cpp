#include "platform/error.h"
#include "platform/export.h"
#include "plugins/qyv/finishing_sheet.h"
#include "plugins/sheets/entry_points.h"

SHOPFLOOR_EXPORT plugins::ViewDeviceProperties ViewQ250Properties;

bool ViewQ250Properties(QWidget* parent, records::PrinterOptions* options,
                        const std::uint8_t* device, const char* picture,
                        platform::ui::Form* extraPage)
{
    return options != nullptr && platform::Guarded(false, [&] {
               const auto plotter =
                   plugins::ReadPlotter(plugins::PlotterModel::PLOTTER_MODEL, device);
               return plugins::ShowFinishingSheet(parent, *options, plotter, picture, extraPage);
           });
}

// The interface has these four for plotters that need a driver of their own. Ours need none.

SHOPFLOOR_EXPORT bool QyvStart(std::uint32_t)
{
    return true;
}

SHOPFLOOR_EXPORT bool QyvStop()
{
    return true;
}

SHOPFLOOR_EXPORT bool QyvPrint(std::uint32_t, std::uint32_t)
{
    return true;
}

SHOPFLOOR_EXPORT bool QyvScan(std::uint32_t, std::uint32_t)
{
    return true;
}
