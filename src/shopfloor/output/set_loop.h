// Walks a run's drawings set after set, with the copies, positions and banners that its options ask
// for, and hands each to the destination.
#pragma once

#include "shopfloor/output/banner.h"
#include "shopfloor/output/run_context.h"

#include <exception>
#include <map>

namespace shopfloor::output {

/// What a run is to print.
struct RunPlan {
    /// In the order of printing.
    std::vector<records::Image*> drawings;
    /// Why a drawing did not convert. The run stops when it gets there.
    std::map<const records::Image*, std::exception_ptr> failures;
    std::unique_ptr<records::Image> banner;
    /// How many times each of `drawings` comes out in all: by set, a drawing joins the sets that
    /// are at most its count, counting down; otherwise it comes out so many times at once.
    SheetCounts counts;
    /// The run's sets, as its books and print log head them.
    int sets = 0;
    /// Of `counts`.
    int mostCopies = 1;
};

/// The printer keeps the set, and makes the copies itself.
[[nodiscard]] bool UsesPrinterSetMemory(const records::PrinterOptions& options,
                                        records::Destination destination);
/// The run sends one set, of which the printer or the document makes all the sets.
[[nodiscard]] bool PrinterMakesSets(const records::PrinterOptions& options,
                                    records::Destination destination);

class SetLoop {
public:
    SetLoop(RunContext& run, SheetDestination& destination, const RunPlan& plan);

    /// Throws what has stopped it. The run's `Sets` are then those that remain.
    void Run();

    /// How many times each drawing has come out in this run.
    [[nodiscard]] SheetCounts CameOut() const;
    [[nodiscard]] int SetsDone() const { return setsDone_; }
    /// Each drawing once for each set.
    [[nodiscard]] int HandedOver() const { return handedOver_; }
    /// The drawing or banner that was under way when it stopped, or null.
    [[nodiscard]] const records::Image* Current() const { return current_; }

private:
    void PrintOneSetForAll();
    void PrintEachSet();
    void PrintDrawings(bool closesSet);
    void PrintLeadingBanner();
    void PrintTrailingBanner();
    void PrintBanner(SetPosition position);
    void PrintSetItem(records::Image& drawing, SheetOrder order, bool closesSet = false);

    [[nodiscard]] SetPosition NextPosition();
    [[nodiscard]] SetPosition PositionOfDrawing(bool last);
    [[nodiscard]] int CopiesOf(const records::Image& drawing, SetPosition position) const;
    [[nodiscard]] int CountOf(const records::Image& drawing) const;
    [[nodiscard]] bool NeedsSingleCopies(const records::Image& drawing) const;
    [[nodiscard]] bool MayRotate(const records::Image& drawing) const;

    RunContext& run_;
    SheetDestination& destination_;
    const RunPlan& plan_;
    records::PrinterOptions& options_;
    const BannerMode bannerMode_;
    const bool setMemory_;
    const bool printerMakesSets_;
    const bool preventAutoRotateOnFold_;

    std::size_t next_ = 0;
    const records::Image* current_ = nullptr;
    bool setOpen_ = false; ///< A sheet has gone as the `First` of a set.
    int setsDone_ = 0;
    int handedOver_ = 0;
};

} // namespace shopfloor::output
