#include "platform/error.h"
#include "platform/export.h"
#include "plugins/ctlrprops/controller_sheet.h"
#include "plugins/sheets/entry_points.h"

SHOPFLOOR_EXPORT plugins::ViewControllerProperties ViewProperties3;

bool ViewProperties3(QWidget* parent, records::PrinterOptions* options, const std::uint8_t* status,
                     const char* pictureFolder, platform::ui::Form* extraPage,
                     const char* configuration, std::uint32_t* deliveries)
{
    using records::ZkpControllerStatus;
    return options != nullptr && platform::Guarded(false, [&] {
               std::optional<ZkpControllerStatus> record;
               if (status)
                   record = records::Decode<ZkpControllerStatus>(
                       {status, ZkpControllerStatus::StoredSize});
               std::uint32_t none = plugins::NoDefaultDeliveries;
               plugins::ZKPOut sheet(parent, *options, plugins::ReadEquipment(record),
                                     pictureFolder ? pictureFolder : "",
                                     configuration ? configuration : "",
                                     deliveries ? *deliveries : none);
               return sheet.Show(extraPage);
           });
}

SHOPFLOOR_EXPORT bool ViewProperties2(QWidget* parent, records::PrinterOptions* options,
                                      const std::uint8_t* status, const char* pictureFolder,
                                      platform::ui::Form* extraPage, const char* configuration)
{
    return ViewProperties3(parent, options, status, pictureFolder, extraPage, configuration,
                           nullptr);
}

SHOPFLOOR_EXPORT bool ViewProperties(QWidget* parent, records::PrinterOptions* options,
                                     const std::uint8_t* status, const char* pictureFolder,
                                     platform::ui::Form* extraPage)
{
    return ViewProperties2(parent, options, status, pictureFolder, extraPage, nullptr);
}
