// The sheet for the printers that stand behind a printer controller.
#pragma once

#include "plugins/ctlrprops/finishing_page.h"
#include "plugins/ctlrprops/roll_page.h"
#include "plugins/sheets/properties_sheet.h"

namespace plugins {

class ZKPOut {
public:
    /// The arguments are those of `ViewControllerProperties`, but for `owner`, which may be empty.
    ZKPOut(QWidget* parent, records::PrinterOptions& options, Equipment equipment,
           const std::string& pictureFolder, std::string owner, std::uint32_t& deliveries);

    bool Show(platform::ui::Form* extraPage);

private:
    void WarnUnlessConnected() const;
    void WriteOptions();

    records::PrinterOptions& options_;
    Equipment equipment_;
    std::uint32_t& deliveries_;
    int foldedDelivery_;
    int flatDelivery_;
    Roll roll_;
    Finishing finishing_;
    std::optional<FinishingDefault> defaults_;
    PropertiesSheet sheet_;
};

} // namespace plugins
