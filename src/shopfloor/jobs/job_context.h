// What all jobs of one program share. A test makes one from a `Configuration`; the main program
// has one, in its `JobFeature` (ui/job_feature.h).
#pragma once

#include "shopfloor/settings/configuration.h"

#include <functional>

namespace graphics {
struct OpenOptions;
}

namespace records {
class Image;
}

namespace shopfloor::jobs {

class Job;

class JobContext {
public:
    explicit JobContext(Configuration& configuration);
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;
    ~JobContext();

    Configuration& Config() const { return configuration_; }
    WorkingValues& Values() const { return configuration_.Values; }

    /// For opening a drawing of any format that the main program knows.
    [[nodiscard]] graphics::OpenOptions OpenOptions() const;

    // The steps that belong to the import of tickets, which builds on jobs. Each may be empty.

    /// Applies the plot-control settings of a drawing that has just been added.
    std::function<void(Job&, records::Image&)> ApplyJdxToImage;
    /// Makes a job of a keyword ticket that was met among a job's drawings.
    std::function<void(const std::string& path)> ImportJobTicketFile;

private:
    Configuration& configuration_;
};

} // namespace shopfloor::jobs
