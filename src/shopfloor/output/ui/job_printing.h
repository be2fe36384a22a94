// The print commands of one job window, and what it remembers from one run to the next.
#pragma once

#include "shopfloor/output/print_request.h"

#include <QObject>

#include <functional>

namespace shopfloor::jobs {
class JobWindow;
}

namespace shopfloor::output {

class PrintFeature;

class JobPrinting final : public QObject {
    Q_OBJECT
public:
    /// Every job window of a workspace with a PrintFeature has one.
    static JobPrinting& Of(jobs::JobWindow& window);

    /// The window owns it.
    JobPrinting(PrintFeature& feature, jobs::JobWindow& window);

    jobs::JobWindow& Window() const { return window_; }

    /// Prints to an output; `None` is the system printer. A command that arrives during a run does
    /// nothing.
    void PrintTo(records::Destination kind);
    /// With the station's options, after the output's settings dialog.
    void PrintWithStationOptions(records::Destination kind);
    /// Offers to resume a run that has stopped. Then `confirm`, unless the station is unattended,
    /// lets the operator change the request or (with false) decline it; a resume goes on from
    /// where the run stopped with the request as confirmed.
    void Print(PrintRequest request, const std::function<bool(PrintRequest&)>& confirm);

    /// Runs the print command `id` without offering the order form: what a confirmed form does.
    /// False when the window has no such command, or cannot run it now.
    bool PrintByCommand(int id);

    /// Of the last command; nothing printed when that did not get as far as a run.
    [[nodiscard]] const PrintResult& LastResult() const { return result_; }

private:
    void AddDestinationCommands();
    void AddOtherCommands();
    void PrintCurrentOnly();
    void PrintToSystemPrinter();
    bool EditOptions(records::Destination kind);
    [[nodiscard]] bool CanPrint() const;
    /// This window or another is printing: a print command that comes now is ignored.
    [[nodiscard]] bool IsPrinting() const;
    /// The output cannot take the job just now, or the order form takes the command over, to run
    /// it once confirmed.
    [[nodiscard]] bool EndsBeforeRun(int id, records::Destination kind);

    PrintFeature& feature_;
    jobs::JobWindow& window_;
    /// None until the operator has seen the banner page for this job.
    records::BannerSettings banner_;
    std::optional<PrintRequest> paused_;
    PrintResult result_;
    bool pastOrderForm_ = false;
};

} // namespace shopfloor::output
