#include "graphics/rolls/device_rolls.h"

#include "graphics/rolls/status_codec.h"

#include <algorithm>

namespace graphics {

using records::Destination;
using records::Media;
using records::Roll;

DeviceRolls::DeviceRolls(PlotterControl* device, Destination destination, RollRules rules)
    : device_(device), destination_(destination), rules_(rules)
{
    // Until a device has spoken, the engine takes every drawer for 36-inch squares of bond.
    if (rules == RollRules::Engine)
        table_.fill(
            {.Media = Media::Bond, .BytesPerLine = 1800, .Width = 14400, .MaxLength = 14400});
}

bool DeviceRolls::Refresh()
{
    platform::Bytes status;
    const auto read = [&](std::size_t size) {
        status.resize(size);
        return device_ != nullptr && device_->Control(PlotterControl::ReadStatus, status);
    };
    if (Is(Destination::Xerox)) {
        if (read(ThreeRollStatusSize))
            DecodeThreeRollStatus(status, paper34is30_, table_);
    } else if (Is(Destination::Marjel)) {
        if (read(SevenDrawerStatusSize)) {
            DecodeSevenDrawerStatus(status, rules_, table_);
            finisher_ = DecodeSevenDrawerFinisher(status);
            stopAsked_ = SevenDrawerAsksToStop(status);
        }
        return !stopAsked_;
    } else if (rules_ == RollRules::Station || Is(Destination::Qyv)) {
        if (read(FourRollStatusSize)) {
            DecodeFourRollStatus(status, table_);
            finisher_ = DecodeFourRollFinisher(status);
        }
    }
    return true;
}

bool DeviceRolls::ClearJob()
{
    return device_ != nullptr && device_->Control(PlotterControl::ClearJob, {});
}

bool DeviceRolls::RefreshOrClear()
{
    const bool goOn = Refresh();
    if (!goOn)
        ClearJob();
    return goOn;
}

int DeviceRolls::MaxWidthForMedia(Media media, bool orEmpty)
{
    RefreshOrClear();
    int widest = -1;
    for (int drawer = 0; Is(Destination::Qyv) && drawer < ManualDrawer(); ++drawer) {
        const Roll& roll = table_[drawer];
        if (roll.IsLoaded() ? roll.Media == media : orEmpty)
            widest = std::max(widest, roll.Width);
    }
    return widest;
}

int DeviceRolls::MaxEndlessWidth(Media media) const
{
    int widest = -1;
    for (int drawer = 0; Is(Destination::Qyv | Destination::Marjel) && drawer < ManualDrawer();
         ++drawer) {
        const Roll& roll = table_[drawer];
        if (roll.MaxLength == Roll::Endless && (roll.Media == media || !roll.IsLoaded()))
            widest = std::max(widest, roll.Width);
    }
    return widest;
}

int DeviceRolls::MaxLoadedPaperWidth()
{
    return Refresh() ? std::ranges::max(table_, {}, &Roll::Width).Width : 0;
}

int DeviceRolls::ManualDrawer() const
{
    if (Is(Destination::Marjel))
        return 7;
    const bool threeDrawers =
        Is(Destination::Xerox) || (rules_ == RollRules::Engine && Is(Destination::NetworkPlotter));
    return threeDrawers ? 3 : 4;
}

} // namespace graphics
