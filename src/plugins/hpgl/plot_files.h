#pragma once

#include "platform/bytes.h"

namespace plugins::hpgl {

/// The files of one conversion. The first plot gets the given name; the others get ".P01" and on,
/// under a name that no other conversion's pages have. Without Keep, all are taken back.
class PlotFiles {
public:
    explicit PlotFiles(std::string firstPath) : firstPath_(std::move(firstPath)) {}
    PlotFiles(const PlotFiles&) = delete;
    PlotFiles& operator=(const PlotFiles&) = delete;
    ~PlotFiles();

    void Add(platform::Bytes stream);
    bool IsEmpty() const { return first_.empty(); }

    /// Writes the first plot, and returns the name of the last.
    std::string Keep();

private:
    std::string PagePath(std::size_t number) const;
    void ReserveSeries();

    std::string firstPath_;
    platform::Bytes first_;
    std::string seriesStem_;
    std::vector<std::string> pages_;
};

} // namespace plugins::hpgl
