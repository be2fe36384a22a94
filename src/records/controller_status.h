// What the printer controller publishes about its printer, feeds and finishers.
#pragma once

#include "records/codec.h"

#include <array>
#include <string_view>

namespace records {

struct ControllerFeed {
    static constexpr std::size_t StoredSize = 24;

    bool Valid = false;
    int Attribute = 0; ///< The feed's attribute 11205.
    int Kind = 0;
    int MediaSize = 0; ///< The controller's own codes, as is the next.
    int MediaType = 0;
    int Ordinal = 0; ///< From 1 among the feeds of its kind; -1 for other kinds.

    void Describe(Layout& layout);
    bool operator==(const ControllerFeed&) const = default;
};

enum class FinisherStatus : std::uint32_t { Absent = 0, Unusable = 1, Ready = 2 };

struct ZkpControllerStatus {
    static constexpr std::size_t StoredSize = 248;

    static constexpr std::string_view BlockName = "ZKP_JVX_DLL_FILE";
    static constexpr std::string_view SemaphoreName = "ZKP_JVX_DLL_SEMAPHORE";
    static constexpr std::size_t MaxFeeds = 8;
    /// The `SystemAttribute` of a controller that takes no jobs.
    static constexpr int RefusesJobs = 942;

    int PrinterModel = 0;
    std::uint32_t FeedCount = 0; ///< As published; `LoadedFeeds` is safe against any value.
    std::array<ControllerFeed, MaxFeeds> Feeds;
    int FinisherCount = 0;
    FinisherStatus FoldingUnit = FinisherStatus::Absent;
    int BeltUnit = 0; ///< -1 for none, as for the next two.
    int StackerUnits = 0;
    int SorterUnits = 0;
    FinisherStatus PunchingUnit = FinisherStatus::Absent;
    FinisherStatus ReinforcementUnit = FinisherStatus::Absent;
    int ControllerState = 0; ///< 0 when not available, as for the next two.
    int EngineState = 0;
    int ScannerState = 0;
    int SystemAttribute = 0;
    int ScannerModel = 0;

    [[nodiscard]] std::span<const ControllerFeed> LoadedFeeds() const;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const ZkpControllerStatus&) const = default;
};

} // namespace records
