#include "plugins/ctlrprops/deliveries.h"

#include "controllerlink/job_codes.h"
#include "uistrings/controller.h"

namespace plugins {

using namespace controllerlink;

std::vector<Delivery> DeliveriesFor(const Equipment& equipment, SheetForm form)
{
    constexpr int MostBins = 9;
    std::vector<Delivery> deliveries;
    const auto add = [&](int code, const platform::Message& name) {
        deliveries.push_back({code, name.text});
    };
    const auto addBins = [&](int first, int count, const platform::Message& name) {
        for (int bin = 0; bin < std::min(count, MostBins); ++bin)
            add(first + bin, fmt::format("{} {}", name.text, bin + 1));
    };

    if (form == SheetForm::Flat || form == SheetForm::Folded)
        add(AutomaticDeposit, msg::DeliveryAutomatic);
    if (form == SheetForm::Flat) {
        add(CopyDeliveryTray, "CDT");
        addBins(FirstStackerBin, equipment.stackerBins, msg::DeliveryStacker);
        addBins(FirstSorterBin, equipment.sorterBins, msg::DeliverySorter);
    } else if (equipment.folder && form == SheetForm::FirstFoldOnly) {
        add(FirstFoldExit, msg::DeliveryFirstFold);
    } else if (equipment.folder) {
        if (form == SheetForm::Folded)
            add(FolderStacker, msg::DeliveryStacker);
        if (equipment.beltUnit)
            add(AnyBelt, msg::DeliveryAnyBelt);
        addBins(FirstBelt, equipment.belts, msg::DeliveryBelt);
    }
    return deliveries;
}

} // namespace plugins
