// How an import goes on behind what it cannot do, without forgetting it.
#pragma once

#include <functional>
#include <string>

namespace records {
class Image;
}

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::importing {

class Problems {
public:
    explicit Problems(std::string ticketPath) : ticketPath_(std::move(ticketPath)) {}

    /// Tells the operator.
    void Add(const std::string& problem);
    /// Runs a step; when it throws platform::Error, adds that and gives false.
    bool Attempt(const std::function<void()>& step);

    [[nodiscard]] bool Any() const { return !first_.empty(); }
    [[nodiscard]] const std::string& First() const { return first_; }

private:
    std::string ticketPath_;
    std::string first_;
};

/// Throws platform::Error unless the file becomes a drawing that is marked for printing.
records::Image& AddPrintableFile(jobs::Job& job, const std::string& path);

} // namespace shopfloor::importing
