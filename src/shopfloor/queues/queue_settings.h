// A queue's own settings, kept in "PER_Q.INI" beside its queue file.
#pragma once

#include "platform/ini_file.h"
#include "records/banner_settings.h"
#include "records/destination.h"
#include "records/printer_options.h"

#include <optional>

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::queues {

struct QueueSettings {
    static constexpr int ShortestPoll = 10;
    static constexpr int LongestPoll = 600;
    static constexpr int FirstPriority = 1;
    static constexpr int LastPriority = 9;
    /// That of a queue whose file gives none, or 0.
    static constexpr int UsualPriority = 5;
    static constexpr int PasswordLength = 9;

    records::Destination DefaultPrinter = records::Destination::None;
    records::PrinterOptions Printer;
    std::optional<int> MinPenWidth; ///< In place of the station's.
    bool UseOldPatterns = false;
    int ZkpFoldDefault = 0; ///< With the next: the controller's delivery codes.
    int ZkpNonFoldDefault = 0;
    records::BannerSettings Banner;

    bool EnableBroadcast = true;
    /// One that another station protected cannot be read here, and then matches no entry.
    std::string ConfigPassword;
    std::string ViewPassword;
    std::string SendPassword;
    int PollSeconds = ShortestPoll;
    int Priority = UsualPriority; ///< The lower goes first.

    bool NotifyEnabled = false;
    std::string NotifyAddress;
    bool NotifyOnNewJobs = false;
    bool NotifyOnQueueError = false;

    /// The two delivery codes as one word, as a print run and the controller's sheet take them.
    [[nodiscard]] std::uint32_t FoldDefaults() const;
    void SetFoldDefaults(std::uint32_t word);
};

/// A queue without a file takes its settings from the station's.
[[nodiscard]] QueueSettings LoadQueueSettings(shell::Station& station,
                                              const std::string& queueFolder);
void SaveQueueSettings(const QueueSettings& settings, const std::string& queueFolder);

/// Fills `options` from the PLOTTER section of a queue's file or a ticket.
int LoadPlotterSection(shell::Station& station, const platform::IniFile& file,
                       records::PrinterOptions& options);

} // namespace shopfloor::queues
