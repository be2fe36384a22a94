#include "shopfloor/output/print_run.h"

#include "platform/error.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/text.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/drawing_checks.h"
#include "shopfloor/output/run_log.h"
#include "shopfloor/output/set_loop.h"
#include "shopfloor/shell/outputs.h"
#include "uistrings/input.h"
#include "uistrings/print_run.h"

#include <ranges>

namespace shopfloor::output {
namespace {

using platform::Icon;
using records::Destination;
using records::FileFormat;
using records::Image;
using records::OutputMode;

int CountIn(const CameOutCounts& counts, std::uint64_t serial)
{
    const auto count = counts.find(serial);
    return count != counts.end() ? count->second : 0;
}

int Sum(const SheetCounts& counts)
{
    int sum = 0;
    for (const int count : counts | std::views::values)
        sum += count;
    return sum;
}

/// The file that the operator knows a drawing by.
std::string SourceOf(const Image& drawing)
{
    const auto source = jobs::ConversionSourceOf(drawing);
    return source ? source->path : drawing.FileName;
}

class PrintRun {
public:
    PrintRun(RunContext& run, SheetDestination& destination)
        : run_(run), destination_(destination), job_(run.GetJob()), options_(run.Options())
    {}

    PrintResult Print();

private:
    bool ConvertDrawings();
    void Plan();
    void SettleSets();
    void CountSheets();
    void NumberCheckedSheets();
    void Announce();
    PrintResult NotPrinted(PrintResult result) const;
    void Attempt(const std::function<void()>& step, const SetLoop& loop);
    void NoteStop(const SetLoop& loop);
    void TellStop(const SetLoop& loop) const;
    void TellCut() const;

    RunContext& run_;
    SheetDestination& destination_;
    jobs::Job& job_;
    records::PrinterOptions& options_;
    RunPlan plan_;
    PrintResult result_;
    bool stopped_ = false;
    platform::Message failure_;
    std::string failureLine_; ///< The first failure, as the logs have it.
};

PrintResult PrintRun::Print()
{
    if (std::ranges::none_of(job_.Drawings(), [](const auto& item) { return IsPrintable(*item); }))
        return NotPrinted({.problem = "No drawing of the job is marked for printing."});
    if (const Image* drawing = FindDrawingWithoutCadLibrary(job_)) {
        platform::Tell(msg::NoDwgConverter, Icon::Information);
        return NotPrinted(
            {.problem = drawing->FileName + ": " + platform::Message(msg::NoDwgConverter).text});
    }
    if (!ConvertDrawings())
        return NotPrinted(result_);
    AttachBannerFiles(run_);
    NumberCheckedSheets();
    Plan();
    SettleSets();
    CountSheets();
    if (plan_.drawings.empty() && run_.Request().cameOut) {
        // Fewer sets on the sheet than came out before: the operator hears why nothing comes.
        const std::string told = "All that the sheet now asks for has come out already.";
        platform::Tell(told, Icon::Information);
        return NotPrinted({.problem = told});
    }
    if (plan_.drawings.empty())
        return NotPrinted({.problem = "The job has nothing to print."});

    Announce();
    destination_.BeginRun(plan_.drawings, plan_.banner.get());
    SetLoop loop(run_, destination_, plan_);
    Attempt([&] { loop.Run(); }, loop);
    Attempt([&] { destination_.EndRun(!stopped_); }, loop);
    if (!failureLine_.empty())
        run_.GetTally().FailPrintLog(failureLine_);

    for (const OutputSheet& sheet : run_.GetTally().Delivered()) {
        result_.sheets += sheet.order.banner ? 0 : 1;
        if (!sheet.file.empty())
            result_.files.push_back(sheet.file);
    }
    result_.handedOver = run_.HandedOver && !stopped_;
    result_.outcome = RunOutcome::Printed;
    if (stopped_)
        NoteStop(loop);
    else
        run_.Monitor().AllSetsDone();
    run_.Monitor().Close();

    // The books come first: the operator may leave the boxes standing all night.
    const int lost = static_cast<int>(run_.GetTally().Lost().size());
    LogRun(run_, {.setsDone = loop.SetsDone(),
                  .handedOver = loop.HandedOver() - lost,
                  .stopped = stopped_,
                  .sets = plan_.sets,
                  .mostCopies = plan_.mostCopies});
    TellStop(loop);
    TellCut();
    return result_;
}

/// A run that ends before its first sheet leaves the print log alone, but not the program's log.
PrintResult PrintRun::NotPrinted(PrintResult result) const
{
    platform::LogError(fmt::format("{} was not printed: {}", run_.JobName(), result.problem));
    return result;
}

/// A file of several pages becomes several drawings here, before they are counted and ordered.
bool PrintRun::ConvertDrawings()
{
    for (std::size_t index = 0; index < job_.Drawings().size(); ++index) {
        Image& drawing = *job_.Drawings()[index];
        const FileFormat format = drawing.FileFormat;
        if (!IsPrintable(drawing) || graphics::IsRenderedFormat(format) ||
            format == FileFormat::Rzm || destination_.TakesAsItIs(drawing))
            continue;
        try {
            run_.ConvertAlone(drawing).Close();
        } catch (const platform::Cancelled&) {
            throw;
        } catch (const platform::Error& failure) {
            if (format == FileFormat::PostScript || format == FileFormat::Pdf) {
                result_ = {.outcome = RunOutcome::ConversionFailed, .problem = failure.what()};
                return false;
            }
            plan_.failures[&drawing] = std::current_exception();
        }
    }
    return true;
}

void PrintRun::NumberCheckedSheets()
{
    for (int number = 0; const auto& drawing : job_.Drawings()) {
        if (!drawing->Visible)
            continue;
        drawing->SheetNumber = ++number;
        for (const auto& member : drawing->Members())
            member->SheetNumber = number;
    }
}

void PrintRun::Plan()
{
    for (const auto& drawing : job_.Drawings()) {
        if (IsPrintable(*drawing))
            plan_.drawings.push_back(drawing.get());
    }
    if (options_.ReverseCollation)
        std::ranges::reverse(plan_.drawings);
    options_.ItemCount = static_cast<int>(job_.Drawings().size());
    plan_.banner = BuildBannerImage(run_);
}

void PrintRun::SettleSets()
{
    // These two never write files, whatever was last chosen for the outputs that can.
    if (run_.GoesTo(Destination::Wuq | Destination::NetworkPlotter)) {
        options_.CalsOutMode =
            run_.GoesTo(Destination::Wuq) ? OutputMode::Port : OutputMode::Printer;
        // They are sent a single pass, in which collating would drop the rarer drawings.
        options_.DigitalCollation &= !options_.UseCopiesField;
    }
    if (shell::WritesFiles(options_, run_.Request().destination) ||
        run_.GoesTo(Destination::Controller)) {
        options_.UseCopiesField = false;
        options_.Sets = 1;
    }
}

/// Each drawing comes out as often as the options ask, less what came out of it before a stop: the
/// place where a resumed run goes on is in the counts, however its sheet now orders the sheets.
void PrintRun::CountSheets()
{
    const std::optional<CameOutCounts>& before = run_.Request().cameOut;
    std::erase_if(plan_.drawings, [&](const Image* drawing) {
        const int count = (options_.UseCopiesField ? drawing->Copies : options_.Sets) -
                          (before ? CountIn(*before, job_.SerialOf(*drawing)) : 0);
        if (count > 0)
            plan_.counts[drawing] = count;
        return count <= 0;
    });
    if (plan_.drawings.empty())
        return;

    const auto [fewest, most] = std::ranges::minmax(plan_.counts | std::views::values);
    options_.Sets = plan_.mostCopies = most;
    // The controller makes the sets that were ordered itself.
    plan_.sets =
        before && !run_.GoesTo(Destination::Controller) ? most : run_.Request().options.Sets;
    // A printer makes every set alike. Sheets left over unevenly, by a run that stopped inside a
    // set, go to it one by one, each drawing with its own count.
    if (before && fewest != most && PrinterMakesSets(options_, run_.Request().destination)) {
        options_.UseSetMemory = false;
        options_.UseCopiesField = true;
        if (PrinterMakesSets(options_, run_.Request().destination))
            options_.DigitalCollation = false;
    }
}

void PrintRun::Announce()
{
    const records::JobHeader& header = job_.Header;
    // What this run prints: a file output writes each drawing once, a resumed run what was left,
    // and the controller makes the sets that were ordered itself.
    const int printedSets = run_.GoesTo(Destination::Controller) ? plan_.sets : options_.Sets;
    // The order's fields come from outside; a line break in one would split the log's entry.
    const auto field = &platform::WithoutControlCharacters;
    run_.GetTally().HeadPrintLog(
        fmt::format("***Printing Sets:{}  Items:{}   Company:{}\r\n   Contact:{}  Project:{}  "
                    "PONumber:{}\r\n",
                    printedSets, plan_.drawings.size(), field(header.Company),
                    field(header.Contact), field(header.Project), field(header.PONumber)));
    run_.Monitor().FillStatusBlockForRun(run_.JobName(), run_.Request().destination, options_.Sets,
                                         static_cast<int>(plan_.drawings.size()));
    run_.GetTally().Accounting().AcctStartSet(plan_.sets);
}

/// The first failure is the one that is reported.
void PrintRun::Attempt(const std::function<void()>& step, const SetLoop& loop)
{
    try {
        step();
        return;
    } catch (const platform::Cancelled&) {
        platform::LogInfo(run_.JobName() + " was stopped while it printed.");
    } catch (...) {
        const platform::Message failure = platform::CurrentFailure();
        const std::string subject = loop.Current() ? SourceOf(*loop.Current()) : run_.JobName();
        const std::string line = fmt::format("{} was not printed: {}", subject, failure.text);
        platform::LogError(line);
        if (failure_.text.empty()) {
            failure_ = {failure.number, subject + " was not printed.\n\n" + failure.text};
            failureLine_ = line;
        }
    }
    stopped_ = true;
}

void PrintRun::NoteStop(const SetLoop& loop)
{
    const bool cancelled = run_.Monitor().Requested() == StopRequest::Cancel;
    result_.outcome = cancelled ? RunOutcome::Cancelled : RunOutcome::Stopped;
    result_.problem = failure_.text.empty() ? "Printing was stopped." : failure_.text;
    if (cancelled)
        return;

    CameOutCounts& out = result_.cameOut.emplace(run_.Request().cameOut.value_or(CameOutCounts{}));
    for (const auto& [drawing, count] : loop.CameOut())
        out[job_.SerialOf(*drawing)] += count;
}

void PrintRun::TellStop(const SetLoop& loop) const
{
    if (!stopped_)
        return;
    // With nobody to see the box, the error line logged with the failure says it already.
    if (!failure_.text.empty() && !platform::IsUnattended())
        platform::Tell(failure_);
    if (run_.GoesTo(Destination::Qyv) && options_.UseSetMemory) {
        platform::Tell("You have paused or cancelled a job that had set memory enabled.  You must "
                       "now cancel the job from the control panel of the Q250/Q240 or the job will "
                       "continue print.",
                       Icon::Information);
    }
    // What came out is part of the answer: a run that stops late has printed nearly everything.
    platform::Message told =
        result_.outcome == RunOutcome::Cancelled ? msg::RunCancelled() : msg::RunPaused();
    told.text += fmt::format(" {} of {} sheets came out.", Sum(loop.CameOut()), Sum(plan_.counts));
    platform::Tell(told, Icon::Information);
}

void PrintRun::TellCut() const
{
    if (run_.CutDrawings.empty())
        return;
    platform::Message told = run_.CutDrawings.front();
    for (const platform::Message& more : std::span(run_.CutDrawings).subspan(1))
        told.text += "\n" + more.text;
    told.text += "\n\nThe sheets show only what lies on the paper. Choose a larger paper, or a "
                 "scale, to print the rest.";
    platform::Tell(told);
}

} // namespace

PrintResult PrintSets(RunContext& run, SheetDestination& destination)
{
    return PrintRun(run, destination).Print();
}

} // namespace shopfloor::output
