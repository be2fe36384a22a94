// Raster files, HP-GL/2, PostScript and the wide-format printer: to files, a port or a raw printer.
#pragma once

#include "graphics/output/plot_output.h"
#include "shopfloor/output/run_context.h"

#include <map>

namespace shopfloor::output {

class StreamDestination final : public SheetDestination {
public:
    explicit StreamDestination(RunContext& run) : run_(run) {}

    bool TakesAsItIs(const records::Image& drawing) const override;
    void BeginRun(std::span<records::Image* const> drawings, records::Image* banner) override;
    void BeforeLastSheet() override { output_->AnnounceLastDrawing(); }
    void Print(records::Image& drawing, const SheetOrder& order) override;
    void EndRun(bool complete) override;

private:
    [[nodiscard]] int Resolution() const;
    [[nodiscard]] bool TurnsPage(const records::Image& sheet, const SheetOrder& order) const;
    void PassThrough(const records::Image& drawing, const SheetOrder& order);
    void SaveOutputJob() const;
    /// The job may replace the file in a later run.
    void Written(const std::string& file);

    RunContext& run_;
    std::optional<graphics::PlotOutput> output_;
    /// The output tells drawings of the same file apart by their addresses, so each keeps one.
    std::map<const records::Image*, records::Image> sheets_;
    std::string jobFile_;
};

} // namespace shopfloor::output
