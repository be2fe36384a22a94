#include "shopfloor/output/ui/job_printing.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/ui/modal.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/drawing_checks.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/output/ui/print_preview.h"
#include "shopfloor/shell/install_info.h"
#include "shopfloor/shell/station.h"
#include "uistrings/print_run.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>

namespace shopfloor::output {
namespace {

namespace ui = platform::ui;
using records::Destination;
using records::Image;

ui::Label RasterFileText()
{
    if (shell::ReadGroup4OutOption() == shell::Group4OutOption::Set)
        return msg::WriteKlvFiles;
    return ui::Label(msg::WriteRasterFiles) + " CALS/TIFF...";
}

/// While it lives, one drawing is the only marked one, with the further pages that it turns out to
/// have.
class OnlyMarked {
public:
    OnlyMarked(jobs::Job& job, const Image& only) : job_(job)
    {
        for (const auto& drawing : job.Drawings()) {
            marks_.emplace_back(drawing.get(), drawing->Visible);
            Mark(*drawing, drawing.get() == &only);
        }
    }
    OnlyMarked(const OnlyMarked&) = delete;
    OnlyMarked& operator=(const OnlyMarked&) = delete;
    ~OnlyMarked()
    {
        for (const auto& [drawing, marked] : marks_)
            Mark(*drawing, marked);
    }

private:
    void Mark(Image& drawing, bool marked)
    {
        if (std::exchange(drawing.Visible, marked) != marked)
            job_.DrawingChanged(drawing);
    }

    jobs::Job& job_;
    std::vector<std::pair<Image*, bool>> marks_;
};

} // namespace

JobPrinting& JobPrinting::Of(jobs::JobWindow& window)
{
    auto* printing = window.findChild<JobPrinting*>({}, Qt::FindDirectChildrenOnly);
    return printing ? *printing : *new JobPrinting(PrintFeature::Of(window.GetWorkspace()), window);
}

JobPrinting::JobPrinting(PrintFeature& feature, jobs::JobWindow& window)
    : QObject(&window), feature_(feature), window_(window)
{
    AddDestinationCommands();
    AddOtherCommands();
}

void JobPrinting::PrintTo(Destination kind)
{
    if (IsPrinting())
        return;
    result_ = {};
    if (window_.GetJob().IsEmpty())
        return platform::Tell(msg::JobIsEmpty);

    window_.WhileBusy([&] {
        if (const auto& own = feature_.Hooks(kind).print)
            own(*this);
        else if (kind == Destination::Publish)
            // The batch dialog asks all there is to ask.
            result_ =
                feature_.Service().Print(window_.GetJob(), feature_.Service().RequestFor(kind));
        else if (kind == Destination::None)
            PrintToSystemPrinter();
        else
            PrintWithStationOptions(kind);
    });
}

void JobPrinting::PrintWithStationOptions(Destination kind)
{
    PrintRequest unconfirmed = feature_.Service().RequestFor(kind);
    unconfirmed.options = feature_.StationOptions(kind);
    unconfirmed.banner = banner_;
    Print(std::move(unconfirmed), [&](PrintRequest& request) {
        const bool accepted = EditOptions(kind);
        request.options = feature_.StationOptions(kind);
        request.banner = banner_;
        return accepted;
    });
}

void JobPrinting::Print(PrintRequest request, const std::function<bool(PrintRequest&)>& confirm)
{
    std::optional<PrintRequest> paused = std::exchange(paused_, std::nullopt);
    if (paused && (paused->destination != request.destination ||
                   platform::Ask(msg::ResumeQuestion, platform::Buttons::YesNo,
                                 platform::Icon::Question) != platform::Answer::Yes))
        paused.reset();

    if (platform::IsUnattended()) {
        if (paused)
            request = *paused;
    } else if (!confirm(request)) {
        // Nothing has run: a stopped job can still go on from where it stopped.
        paused_ = std::move(paused);
        return;
    } else if (paused) {
        // The sheet is shown on a resume too, so that what stopped the run can be mended. Its
        // options hold, sets and order too; what came out of them before is not printed again.
        request.cameOut = paused->cameOut;
    }

    result_ = feature_.Service().Print(window_.GetJob(), request);
    if (result_.outcome == RunOutcome::ConversionFailed)
        platform::Tell(result_.problem);
    if (result_.cameOut) {
        paused_ = std::move(request);
        paused_->cameOut = result_.cameOut;
    } else if (result_.outcome == RunOutcome::NothingPrinted ||
               result_.outcome == RunOutcome::ConversionFailed) {
        // Nor has a run that printed nothing moved the place.
        paused_ = std::move(paused);
    }
}

void JobPrinting::AddDestinationCommands()
{
    const std::pair<int, ui::Label> lines[] = {{cmd::PrintDirect, "Roll &Plotter..."},
                                               {cmd::PrintWideFormat, "&Wide-Format Printer..."},
                                               {cmd::PrintFinishing, "&Q250..."},
                                               {cmd::PrintOlderFinishing, "Q&230..."},
                                               {cmd::PrintNetworkPlotter, "&Network Plotter..."},
                                               {cmd::PrintController, {}},
                                               {cmd::PrintRasterFile, RasterFileText()},
                                               {cmd::PrintHpgl, "&HP-GL/2..."},
                                               {cmd::PrintPostScript, "P&ostScript..."},
                                               {cmd::PrintSystemPrinter, "&System Printer..."}};
    for (const auto& [id, standardText] : lines) {
        const Destination kind = shell::DestinationOfCommand(id);
        const auto& ownText = feature_.Hooks(kind).text;
        const ui::Label text = ownText ? ui::Label(ownText()) : standardText;
        if (text.isEmpty() || !window_.GetStation().GetOutputs().OffersCommand(id))
            continue;
        window_.Commands().Add({.id = id,
                                .text = text,
                                .hint = "Print the marked drawings to this output, and check it "
                                        "for Print",
                                .run =
                                    [this, kind, id] {
                                        // A line that arrives during a run is
                                        // ignored, and changes no choice.
                                        if (EndsBeforeRun(id, kind) || IsPrinting())
                                            return;
                                        // The run's output becomes the one that Print follows,
                                        // whether or not anything comes out; the system printer
                                        // leaves it as it was.
                                        if (kind != Destination::None)
                                            feature_.Select(kind);
                                        PrintTo(kind);
                                    },
                                .enabled = [this] { return CanPrint(); },
                                .checked = [this, kind] { return feature_.Selected() == kind; }});
    }
}

void JobPrinting::AddOtherCommands()
{
    ui::CommandTable& commands = window_.Commands();
    const auto canPrint = [this] { return CanPrint(); };
    commands.Add({.id = cmd::Print,
                  .text = "&Print...",
                  .icon = "print",
                  .shortcut = QKeySequence::Print,
                  .hint = "Print the marked drawings to the checked output",
                  .run =
                      [this] {
                          if (!EndsBeforeRun(cmd::Print, feature_.Selected()))
                              PrintTo(feature_.Selected());
                      },
                  .enabled = [this] { return window_.CanChange(); }});
    commands.Add({.id = cmd::PrintCurrentOnly,
                  .text = "Print Only &This Drawing...",
                  .hint = "Print the current drawing, whichever are marked",
                  .run = [this] { PrintCurrentOnly(); },
                  .enabled = canPrint});
    commands.Add({.id = cmd::PrintPreview,
                  .text = "Print Pre&view...",
                  .icon = "print-preview",
                  .hint = "Show the pages that the system printer would print",
                  .run =
                      [this] {
                          bool print = false;
                          window_.WhileBusy(
                              [&] { print = ShowPrintPreview(window_, feature_.SystemPrinter()); });
                          if (print)
                              PrintTo(Destination::None);
                      },
                  .enabled = canPrint});
    commands.Add(
        {.id = cmd::PrinterSettings,
         .text = "Printer Settin&gs...",
         .icon = "plotter",
         .hint = "Set the options of the selected output, and this job's banner",
         .run = [this] { EditOptions(feature_.Selected()); },
         .enabled =
             [this] { return feature_.Selected() != Destination::None && window_.CanChange(); }});
    commands.Add({.id = cmd::Publish,
                  .text = "Pu&blish as Layered Documents...",
                  .hint = "Make a layered document of each checked drawing, and publish them to "
                          "the document service",
                  .run = [this] { PrintTo(Destination::Publish); },
                  .enabled = canPrint});
    commands.Add({.id = cmd::CheckDrawings,
                  .text = "Chec&k Drawings",
                  .icon = "check",
                  .hint = "Look for pens without a width, and drawings that leave their paper",
                  .run =
                      [this] {
                          window_.WhileBusy([&] { CheckDrawings(window_.GetJob()); });
                          QApplication::beep();
                      },
                  .enabled = canPrint});
}

void JobPrinting::PrintCurrentOnly()
{
    jobs::Job& job = window_.GetJob();
    const OnlyMarked only(job, jobs::TopLevelOf(*job.Current()));
    PrintTo(feature_.Selected());
}

void JobPrinting::PrintToSystemPrinter()
{
    Print(feature_.Service().RequestFor(Destination::None), [this](PrintRequest& request) {
        QPrinter& printer = feature_.SystemPrinter();
        printer.setCopyCount(1);
        printer.setPrintRange(QPrinter::AllPages);
        QPrintDialog dialog(&printer, &window_);
        dialog.setMinMax(1, static_cast<int>(window_.GetJob().Drawings().size()));
        if (ui::RunModal(dialog) != QDialog::Accepted)
            return false;
        request.pages.copies = printer.copyCount();
        if (printer.printRange() == QPrinter::PageRange) {
            request.pages.first = printer.fromPage();
            request.pages.last = printer.toPage();
        }
        return true;
    });
}

bool JobPrinting::EditOptions(Destination kind)
{
    const bool accepted = feature_.EditStationOptions(&window_, kind, true);
    banner_ = window_.GetStation().Values().Print.Banner;
    return accepted;
}

bool JobPrinting::IsPrinting() const
{
    return window_.IsBusy() || feature_.Service().IsPrinting();
}

bool JobPrinting::CanPrint() const
{
    return !window_.GetJob().IsEmpty() && window_.CanChange();
}

bool JobPrinting::EndsBeforeRun(int id, Destination kind)
{
    if (const auto& ready = feature_.Hooks(kind).ready; ready && !ready())
        return true;
    return !pastOrderForm_ && feature_.OfferOrderForm && feature_.OfferOrderForm(window_, id);
}

bool JobPrinting::PrintByCommand(int id)
{
    pastOrderForm_ = true;
    const auto restore = qScopeGuard([this] { pastOrderForm_ = false; });
    return window_.Commands().Run(id);
}

} // namespace shopfloor::output
