// What a directly driven plotter reports of its rolls, trays and finisher.
#pragma once

#include "platform/bytes.h"
#include "records/destination.h"
#include "records/roll_table.h"

#include <cstdint>

namespace graphics {

/// The control calls of the plotter device.
class PlotterControl {
public:
    static constexpr std::uint32_t ReadStatus = 0x9666000C;
    static constexpr std::uint32_t ClearJob = 0x96660078;

    /// `buffer` is both input and output. False when the call fails.
    virtual bool Control(std::uint32_t code, platform::ByteSpan buffer) = 0;

protected:
    ~PlotterControl() = default;
};

/// Whose rules hold where the two programs that drive a plotter differ.
enum class RollRules { Station, Engine };

/// What is attached to the plotter. A number is 0 for "not fitted".
struct Finisher {
    int folder = 0;
    int secondDelivery = 0;
    int thirdDelivery = 0;
    int deposit = 0;
    int bins = 0;
    int copies = 0;
    int stamp = 0;
    // Four-roll devices only.
    int rollCount = 4;
    bool statesRollCount = false;
    bool inches = false;
};

/// The roll table of one plotter. The destination says what kind it is: `Xerox` has three rolls,
/// `Marjel` seven drawers, any other four rolls; the manual feed follows the last of them.
class DeviceRolls {
public:
    /// Without a device the table keeps what it is given.
    DeviceRolls(PlotterControl* device, records::Destination destination,
                RollRules rules = RollRules::Station);

    void SetDestination(records::Destination destination) { destination_ = destination; }
    /// A three-roll device's 34-inch roll is really 30 inches wide.
    void SetPaper34is30(bool on) { paper34is30_ = on; }

    /// Reads the device's status; a failed call changes nothing. False when it asks to stop.
    [[nodiscard]] bool Refresh();
    /// Makes the device drop its job, as is due after it has asked to stop.
    bool ClearJob();
    /// `Refresh`, and `ClearJob` when the device asks to stop.
    bool RefreshOrClear();

    /// The widest of the four rolls that holds the medium, or with `orEmpty` nothing. Refreshes.
    /// -1 when there is none, and for other devices than `Qyv`.
    [[nodiscard]] int MaxWidthForMedia(records::Media media, bool orEmpty);
    /// The engine's form: the widest endless roll with the medium or none, also for `Marjel`.
    [[nodiscard]] int MaxEndlessWidth(records::Media media) const;
    /// The widest entry of all. Refreshes; 0 when the device asks to stop.
    [[nodiscard]] int MaxLoadedPaperWidth();

    [[nodiscard]] records::RollTable& Table() { return table_; }
    [[nodiscard]] const records::RollTable& Table() const { return table_; }
    [[nodiscard]] const Finisher& GetFinisher() const { return finisher_; }
    [[nodiscard]] int ManualDrawer() const;
    [[nodiscard]] bool Is(records::Destination kind) const { return HasAny(destination_, kind); }
    [[nodiscard]] RollRules Rules() const { return rules_; }

private:
    PlotterControl* device_;
    records::Destination destination_;
    RollRules rules_;
    bool paper34is30_ = false;
    bool stopAsked_ = false;
    records::RollTable table_{};
    Finisher finisher_;
};

} // namespace graphics
