// What all jobs of one program share. A test makes one from a `Configuration`; the main program
// has one, in its `JobFeature` (ui/job_feature.h).
#pragma once

#include "shopfloor/input/pass_through.h"
#include "shopfloor/settings/configuration.h"

#include <functional>
#include <memory>
#include <set>

namespace shopfloor {
class InputProcessor;
}

namespace records {
class Image;
}

namespace shopfloor::jobs {

class Job;

class JobContext {
public:
    /// With an input processor of its own.
    explicit JobContext(Configuration& configuration);
    JobContext(Configuration& configuration, InputProcessor& input);
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;
    ~JobContext();

    Configuration& Config() const { return configuration_; }
    WorkingValues& Values() const { return configuration_.Values; }
    InputProcessor& Input() const { return input_; }
    [[nodiscard]] PassThroughRules Rules() const { return PassThroughRules(configuration_.Tree); }

    // The steps that belong to the import of tickets, which builds on jobs. Each may be empty.

    /// Applies the plot-control settings of a drawing that has just been added.
    std::function<void(Job&, records::Image&)> ApplyJdxToImage;
    /// Makes a job of a keyword ticket that was met among a job's drawings.
    std::function<void(const std::string& path)> ImportJobTicketFile;

    /// The plot files that have been converted into more than one drawing.
    std::set<std::string> SourcesOfSeveralPages;

private:
    friend class Job;

    Configuration& configuration_;
    std::unique_ptr<InputProcessor> ownInput_;
    InputProcessor& input_;
    bool passRunning_ = false;
};

} // namespace shopfloor::jobs
