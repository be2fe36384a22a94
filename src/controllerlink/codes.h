// The controller's numbers for its models, devices, feeds, media and notifications.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace controllerlink {

/// Of a printer or a scanner.
enum Model : int { NoModel, Klv150, Klv120, Klv130, Klv156 };

/// The model of a device's name, in any letter case.
[[nodiscard]] Model ModelOfName(std::string_view name);

enum class DeviceType : int {
    None = 0,
    GlobalSystem = 800,
    SystemController,
    PrinterEngine,
    Scanner,
    FoldingUnit,
    ReinforcementUnit,
    BeltUnit,
    HighCapacityTray,
    CopyDeliveryTray,
    HighCapacityStacker,
    PunchingUnit,
    LongCopyEscape,
    CustomerFinishingUnit,
    SorterUnit,
    StapleUnit,
    OriginalDeliveringTray,
    Input,
    Output,
};

/// The numbers by which callers ask for a device.
enum class Unit : int {
    Belt = 0,
    Stacker = 1,
    Sorter = 2,
    HighCapacityTray = 4,
    LongCopyEscape,
    CustomerFinisher,
    Stapler,
    CopyDeliveryTray,
    Folder,
    Punch,
    Reinforcer,
    Scanner,
    PrinterEngine,
    GlobalSystem,
    SystemController,
    OriginalDeliveringTray,
};

[[nodiscard]] DeviceType DeviceTypeOf(Unit unit);

namespace DeviceAttribute {
enum : int {
    Parent = 824,
    ErrorCount = 829,
    WarningCount = 830,
    WaitingCount = 831,
    BeltCount = 1040,
    Type = 10823,
    Available = 10825,
    Stopped = 10826,
    Activity = 10827,
    State = 10828,
    OfSystem = 10931,
    OfEngine = 11000,
    Text = 20820,
    Name = 20821,
    Description = 20822,
};
}

/// The state of a device with nothing to do.
inline constexpr int IdleState = 841;

namespace FeedAttribute {
enum : int {
    Number1210 = 1210,
    Kind = 11200,
    MediaSize,
    Number11202,
    Number11203,
    MediaType,
    State
};
}

enum FeedKind : int { RollFeed = 1270, TrayFeed, OtherFeed };
/// The state of a feed that can be printed from.
inline constexpr int FeedReady = 1310;

enum MediaType : int { PaperMedia = 1300, TranslucentMedia, FilmMedia, VellumMedia };

inline constexpr int JobIdAttribute = 200;

enum class Notification : int {
    ShuttingDown = 100,
    Restarting = 101,
    NewJob = 103,
    JobDeleted = 104,
    JobStatusChanged = 105,
    JobSchedulingChanged = 106,
    FeedChanged = 109,
    DeviceChanged = 113,
    Unnamed130 = 130,
    Unnamed134 = 134,
};

/// In 1/400 inch; 36 inches for a code that is no media size.
[[nodiscard]] int MediaSizeWidth(int sizeCode);
/// The media type of one of the engine's media numbers.
[[nodiscard]] MediaType MediaTypeForKind(int mediaNumber);

/// The name of a notification, device type, media size or media type.
[[nodiscard]] std::optional<std::string> FindCodeText(int code);
/// The same, or "Unknown String".
[[nodiscard]] std::string GetCodeText(int code);

} // namespace controllerlink
