// What all queues of one program share, and what they need of its windows.
#pragma once

#include "platform/progress.h"
#include "records/station_record.h"
#include "shopfloor/output/print_request.h"
#include "shopfloor/shell/long_operation.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace shopfloor::importing {
class TicketImporter;
}

namespace shopfloor::jobs {
class Job;
class JobContext;
} // namespace shopfloor::jobs

namespace shopfloor::shell {
class Station;
}

namespace shopfloor::queues {

class QueueContext {
public:
    using Printer = std::function<output::PrintResult(jobs::Job&, const output::PrintRequest&)>;
    using ProgressPointer = std::unique_ptr<platform::Progress>;

    QueueContext(shell::Station& station, jobs::JobContext& jobs,
                 importing::TicketImporter& tickets, Printer print);

    shell::Station& GetStation() const { return station_; }
    jobs::JobContext& Jobs() const { return jobs_; }
    importing::TicketImporter& Tickets() const { return tickets_; }
    const Printer& Print() const { return print_; }

    /// Copying and printing keep the windows alive, so timers and commands can run inside them.
    /// Hold this for the length of any work on a queue, and start none while `IsBusy`.
    [[nodiscard]] shell::LongOperation QueueOperationGuard()
    {
        return shell::LongOperation(operations_);
    }
    [[nodiscard]] bool IsOperationRunning() const { return operations_.Any(); }
    /// A queue operation, or any long operation of the program, is under way.
    [[nodiscard]] bool IsBusy() const;

    /// Shares a queue with the other stations, or with `enable` false stops sharing it.
    std::function<void(const records::QueueShareRecord&, bool enable)> Announce = [](auto&, bool) {
    };
    /// What became of a job that forward mode handed to the transfer program.
    enum class Forwarded {
        Sent,    ///< The program has read it and ended: its files may go.
        Reading, ///< The program is still reading it; nobody waits any longer.
        NotSent, ///< Nothing was sent; the job stays listed.
    };
    /// Forward mode: sends the job file by the current transfer method. Until it is set, nothing
    /// is forwarded.
    std::function<Forwarded(const std::string& jobPath)> Forward{};
    /// Whether a transfer program that this station started still runs.
    std::function<bool()> IsTransferRunning = [] { return false; };

    /// How long a job whose print engine ended before the job was done waits for an engine to run
    /// again, before it is printed without one.
    std::chrono::milliseconds EngineReturnPatience = std::chrono::minutes(2);

    /// How the station itself prints, and with it every token ticket.
    std::function<output::PrintRequest()> StationRequest = [] { return output::PrintRequest(); };

    /// Prints the order receipt of a job that has arrived, for a queue that asks for it.
    std::function<void(const std::string& jobPath)> PrintOrderReceipt = [](auto&) {};
    /// Writes the order receipt of a job into the file `receipt`, for a notice; false when it
    /// could not.
    std::function<bool(const std::string& jobPath, const std::string& receipt)> WriteOrderReceipt =
        [](auto&, auto&) { return false; };

    /// The caption under which the shop's order form shows the field of `section` (such as
    /// "IDC_COMPANY"), or nothing when the form does not offer that field. Until the order form
    /// is known, every field is shown under `builtIn`.
    std::function<std::optional<std::string>(std::string_view section, std::string_view builtIn)>
        OrderFieldCaption = [](std::string_view, std::string_view builtIn) {
            return std::optional<std::string>(builtIn);
        };

    // Each gives a progress window, or null.
    std::function<ProgressPointer(const std::string& from, const std::string& to)> WatchCopy =
        [](auto&...) { return nullptr; };
    std::function<ProgressPointer()> WatchUnpacking = [] { return nullptr; };
    std::function<ProgressPointer()> WatchJoining = [] { return nullptr; };

private:
    shell::Station& station_;
    jobs::JobContext& jobs_;
    importing::TicketImporter& tickets_;
    Printer print_;
    shell::LongOperationCount operations_;
};

} // namespace shopfloor::queues
