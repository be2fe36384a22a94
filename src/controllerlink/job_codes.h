// The choices for a controller job, as they pass from its sheet through the printer options and the
// hand-off block to its ticket.
#pragma once

namespace controllerlink {

enum MediaSource : int { FirstRoll = 1, FirstTray = 11, FeedByRule = 20, ManualFeed = 21 };
inline constexpr int FeedsOfAKind = 8;

enum FeedRule : int { ExactSize = 1, LargerSize, SmallerSize, AnySize };

enum CutMethod : int { NoCutGiven = -1, StandardCut, SynchronisedCut, FixedLengthCut };

/// Where a finished sheet goes.
enum Deposit : int {
    AutomaticDeposit = 0,
    FirstFoldExit = 1,
    CopyDeliveryTray = 2,
    FolderStacker = 3,
    AnyBelt = 4,
    FirstSorterBin = 20,
    FirstStackerBin = 40,
    FirstBelt = 60,
};
inline constexpr int BinsOfAKind = 10;

/// The bits of `PrinterOptions::Staple`.
enum StapleWord : int { PunchEdge = 1, ReinforceEdge = 2, SetsOff = 0x8000 };

} // namespace controllerlink
