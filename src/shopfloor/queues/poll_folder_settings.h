// The print settings of a POLL folder: the job options and the CAD batch-plot options that the
// drawings dropped into it are printed with, kept in the folder's "SAMPLE.INI".
#pragma once

#include "shopfloor/settings/working_values.h"

#include <optional>
#include <string>

namespace shopfloor::queues {

inline constexpr std::string_view PollSettingsFile = "SAMPLE.INI";
inline constexpr std::string_view PollPrefix = "POLL";

/// Choices are positions in the lists that the print-queue wizard offers.
struct PollFolderOptions {
    // Section JOB.
    int copies = 1;
    std::string penSet;
    bool sameAsDrawingSize = false;
    double paperWidth = 0; ///< Inches.
    double paperHeight = 0;
    int scaleChoice = 0;    ///< 0 fits the paper; see ScaleOfChoice.
    int centreChoice = 0;   ///< 0 for none; 1 to 10 the alignments.
    int borderChoice = 0;   ///< 0 for none; 1 to 4 the widths.
    int rotationChoice = 0; ///< 1 a quarter turn, 2 a half turn, 3 both, 4 mirrored.
    int mediaChoice = 0;    ///< The medium's number less one.

    // Section TARNIX.
    int plotBy = 0;
    int tileMode = 0;
    bool useMetric = false;
    bool useSavedExtents = true;
    int scale = 1;
    int scaleNumerator = 1;

    bool operator==(const PollFolderOptions&) const = default;
};

/// The program's job and CAD plot defaults, as a new POLL folder starts with them.
[[nodiscard]] PollFolderOptions DefaultPollOptions(const WorkingValues& values);

[[nodiscard]] double ScaleOfChoice(int choice);
/// The first choice whose scale `scale` does not exceed; `current` for a larger one.
[[nodiscard]] int ScaleChoiceOf(double scale, int current);
[[nodiscard]] int CentreCodeOf(int choice);
[[nodiscard]] int CentreChoiceOf(int code);
[[nodiscard]] int BorderWidthOf(int choice);
[[nodiscard]] int BorderChoiceOf(int width);

/// The folder that a name chosen or typed for the base path (a queue folder followed by "POLL")
/// names: a name that begins with "POLL" takes the place of the base's, any other follows it. None
/// for an empty name or one of more than one path part.
[[nodiscard]] std::optional<std::string> PollFolderPath(const std::string& base,
                                                        const std::string& name);

/// Reads the folder's settings over `options`; a key that is missing leaves its value. The file
/// is kept read-only, and is left writable.
void ReadPollSettings(const std::string& folder, PollFolderOptions& options);
/// Writes the job options and, with `withCad`, the CAD options, and leaves the file read-only.
/// Throws platform::Error when the file cannot be written.
void WritePollSettings(const std::string& folder, const PollFolderOptions& options, bool withCad);

} // namespace shopfloor::queues
