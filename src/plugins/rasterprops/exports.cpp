#include "platform/error.h"
#include "platform/export.h"
#include "plugins/rasterprops/raster_sheet.h"
#include "plugins/sheets/entry_points.h"
#include "uistrings/output_sheets.h"

SHOPFLOOR_EXPORT plugins::ViewRasterProperties ViewProperties;

bool ViewProperties(QWidget* parent, records::PrinterOptions* options, int mode,
                    const char* picture, platform::ui::Form* extraPage)
{
    return options != nullptr && platform::Guarded(false, [&] {
               plugins::PropertiesSheet sheet(msg::RasterSheetTitle, parent, *options, picture);
               return mode == plugins::KlvRasterMode
                          ? plugins::ShowKlvRasterSheet(sheet, *options, extraPage)
                          : plugins::ShowRasterSheet(sheet, *options, extraPage);
           });
}
