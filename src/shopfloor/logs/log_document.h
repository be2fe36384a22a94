// A job log as its window edits it: loaded whole or not, saved without losing what was logged
// meanwhile, and grown by reading job files.
#pragma once

#include "shopfloor/logs/log_file.h"

#include <string>

namespace shopfloor {
struct LogValues;
}

namespace shopfloor::logs {

class LogDocument {
public:
    LogDocument() = default;
    /// Reads the file. A damaged or foreign one opens as far as it could be read, but is never
    /// saved over: `IsWhole` tells.
    static LogDocument Open(const std::string& path);

    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] bool IsWhole() const { return whole_; }

    /// Writes the jobs in their order, and after them those that were logged into the file since
    /// it was read, under the lock of the writers and through a temporary file. Throws, with the
    /// file as it was, when the log was not read whole or the settings do not keep a job log.
    void Save(const LogValues& settings);
    /// The same under another name, which then becomes the document's.
    void SaveAs(const std::string& path, const LogValues& settings);

    LogFile log;

private:
    std::string path_;
    bool whole_ = true;
    std::size_t jobsOnFile_ = 0; ///< How many of the file's jobs are already in `log`.
};

/// The job that a job file describes, as a row of the log: its drawings, their areas, and its
/// texts, with `Sheets` the job's count of top-level drawings. The drawings' paths are made
/// absolute; one that is not beside the job is looked for by its name alone in the job's folder.
/// A drawing marked for printing whose file cannot be opened is left out, and the operator told;
/// so is an odd length of the job's order details or settings, which are then left at their
/// defaults. Throws platform::Error for a file that cannot be opened, and for one that is not a
/// job file, is of a newer version or is damaged: nothing of such a file is added.
[[nodiscard]] LogJobHeader JobFromJobFile(const std::string& path);

/// Every job as one line of text fields: each quoted text with its quotes doubled and its line
/// breaks as blanks, each field followed by the separator, and each line ended by CR LF.
[[nodiscard]] std::string ExportLogText(const LogFile& log, char separator);

/// Whether a logged time is a date: 0 is none, in every time zone.
[[nodiscard]] inline bool HasDate(std::int64_t jobTime)
{
    return jobTime != 0;
}

} // namespace shopfloor::logs
