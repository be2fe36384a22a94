#include "records/controller_status.h"

#include "records/layout.h"

namespace records {

void ControllerFeed::Describe(Layout& layout)
{
    layout.U8(0, Valid);
    layout.I32(4, Attribute);
    layout.I32(8, Kind);
    layout.I32(12, MediaSize);
    layout.I32(16, MediaType);
    layout.I32(20, Ordinal);
}

std::span<const ControllerFeed> ZkpControllerStatus::LoadedFeeds() const
{
    return std::span(Feeds).first(std::min<std::size_t>(FeedCount, MaxFeeds));
}

void ZkpControllerStatus::Describe(Layout& layout)
{
    layout.I32(0, PrinterModel);
    layout.U32(4, FeedCount);
    layout.Parts(8, Feeds);
    layout.I32(200, FinisherCount);
    layout.I32(204, FoldingUnit);
    layout.I32(208, BeltUnit);
    layout.I32(212, StackerUnits);
    layout.I32(216, SorterUnits);
    layout.I32(220, PunchingUnit);
    layout.I32(224, ReinforcementUnit);
    layout.I32(228, ControllerState);
    layout.I32(232, EngineState);
    layout.I32(236, ScannerState);
    layout.I32(240, SystemAttribute);
    layout.I32(244, ScannerModel);
}

} // namespace records
