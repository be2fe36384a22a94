// The files with which a job travels to another folder or station.
#pragma once

#include "platform/clock.h"
#include "platform/file.h"
#include "records/printer_options.h"

#include <vector>

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::delivery {

struct JobFileEntry {
    std::string path; ///< Absolute. The file travels under its own name.
    std::uint64_t size = 0;
};

using JobFileList = std::vector<JobFileEntry>;

/// The name of a travelling job's file: its title, or the user's name when it was never saved.
[[nodiscard]] std::string TravellingName(const jobs::Job& job, std::string_view user);
/// "USER_TITLE_12-31-2026_23-59-59.JOB". A title that is stamped already only gets a new stamp.
[[nodiscard]] std::string StampedName(std::string_view title, std::string_view user,
                                      const platform::SystemTime& now);

/// A job's files and a copy of its job file that names them without their folders. No two have the
/// same name: where they would, a copy under another name takes the later one's place.
class JobPackage {
public:
    /// The job stays as it is. Throws platform::Error when a marked drawing is missing or the job
    /// file cannot be written. `options` travel with the job.
    JobPackage(jobs::Job& job, const std::string& jobFileName,
               const std::optional<records::PrinterOptions>& options = {});

    /// The job file comes last.
    const JobFileList& Files() const { return files_; }
    [[nodiscard]] std::uint64_t TotalSize() const;

    /// Leaves the job file and the copies in the temporary folder, for a program that reads later.
    void Keep() { folder_.Release(); }

private:
    platform::TemporaryPath folder_ = platform::TemporaryPath::NewFolder();
    JobFileList files_;
};

} // namespace shopfloor::delivery
