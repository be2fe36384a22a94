#pragma once

#include "imaging/vectorcode/code_sink.h"
#include "plugins/hpgl/sheet.h"

#include <optional>

namespace plugins::hpgl {

/// The files of one conversion, each written as its plot is drawn. The first plot gets the given
/// name, and only with Keep; the others get ".P01" and on as each ends, under a name that no other
/// conversion's pages have. Without Keep, all are taken back.
class PlotFiles final : public PlotTarget {
public:
    explicit PlotFiles(std::string firstPath) : firstPath_(std::move(firstPath)) {}
    PlotFiles(const PlotFiles&) = delete;
    PlotFiles& operator=(const PlotFiles&) = delete;
    ~PlotFiles() override;

    imaging::CodeSink& BeginPlot() override;
    void EndPlot() override;
    /// No plot has ended.
    bool IsEmpty() const { return !firstIsWhole_; }

    /// Gives the first plot its name, and returns the name of the last.
    std::string Keep();

private:
    std::string PagePath(std::size_t number) const;
    void ReserveSeries();

    std::string firstPath_;
    std::optional<imaging::CodeFile> first_;
    bool firstIsWhole_ = false;
    /// A further plot while it is drawn.
    std::optional<imaging::CodeFile> page_;
    std::string seriesStem_;
    std::vector<std::string> pages_;
};

} // namespace plugins::hpgl
