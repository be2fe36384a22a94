// The execute strings of the DDE service: [name("first","second") tail]
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shopfloor::shell {

inline constexpr std::string_view DdeServiceName = "JOB";
inline constexpr std::string_view DdeTopic = "system";

/// The numbers appear in the debugging boxes.
enum class DdeVerb {
    AddFile,
    Process,
    Check,
    ChangePaperSize,
    ChangeMedia,
    ChangePenSet,
    AddOverlay,
    SaveJobFile,
    ListFilesInJob,
    OpenFile,
    ChangeSetCount,
    View,
    CloseView,
    CloseJob,
    Center,
    BorderRemoval,
    Zoom,
    Close,
    PrintGroup4,
    PrintNormal,
    PrintWindows,
    PrintQ250,
    PrintQyv,
    Print8845,
    ShaveAllPens,
    ThickenAllPens,
    ClosePen,
    CreateJob,
    MaximizeView,
    SavePenFile,
    SendJobToNetworkQueue,
    GetFileInfo,
    GetPenInfo,
    SetDescription,
    Register,
    Debug,
};

enum class DdeStatus {
    Finished = 0,
    Closing = 1,
    BadArguments = 2,
    Received = 5,
    UnknownFileType = 8,
    Failed = 9,
};

struct DdeCommand {
    DdeVerb verb{};
    /// As many as the verb takes, and at least one, which may be empty.
    std::vector<std::string> arguments;
    std::string tail;

    bool ForAllDrawings() const { return arguments.front() == "*"; }
    bool Minimises() const;
};

/// The verb that the text opens with.
std::optional<DdeVerb> FindDdeVerb(std::string_view text);
/// None for an unknown verb or malformed arguments.
std::optional<DdeCommand> ParseDdeCommand(std::string_view text);
/// For a verb of at most one argument, which must hold no double quote.
std::string FormatDdeCommand(DdeVerb verb, std::string_view argument, bool minimise = false);

/// The path of the desktop's own request, [open("path")].
std::optional<std::string> ParseShellOpen(std::string_view text);

} // namespace shopfloor::shell
