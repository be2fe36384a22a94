#include "plugins/ctlrprops/equipment.h"

#include "controllerlink/control/jvx_control.h"
#include "controllerlink/job_codes.h"
#include "controllerlink/settings.h"

namespace plugins {

using namespace controllerlink;

Equipment ReadEquipment(std::optional<records::ZkpControllerStatus> status)
{
    if (ControllerKey().ReadDword("FAKE_CTLRPROPS") == 1u)
        status.emplace().PrinterModel = Klv150;

    JVX_Control_Class controller;
    if (status)
        controller.LoadStatusRecord(*status);
    Equipment equipment;
    equipment.known = status || (controller.ConnectAnonymously() && controller.RefreshAll());
    if (!equipment.known)
        return equipment;

    equipment.model = controller.GetPrinterModel();
    for (int number = 1; number <= FeedsOfAKind; ++number) {
        if (const auto feed = controller.GetFeedEntry(number); feed && feed->Valid)
            equipment.feeds.push_back(*feed);
    }
    const auto has = [&](Unit unit) { return controller.IsUnitAvailable(DeviceTypeOf(unit)); };
    const auto bins = [&](Unit unit) { return has(unit) ? controller.GetFinisherCount(unit) : 0; };
    equipment.folder = has(Unit::Folder);
    equipment.punch = has(Unit::Punch);
    equipment.reinforcer = has(Unit::Reinforcer);
    equipment.beltUnit = has(Unit::Belt);
    equipment.belts = bins(Unit::Belt);
    equipment.stackerBins = bins(Unit::Stacker);
    equipment.sorterBins = bins(Unit::Sorter);
    return equipment;
}

} // namespace plugins
