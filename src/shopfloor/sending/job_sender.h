// Sends a job elsewhere than to a printer: to a drive, to the user's transfer program, by e-mail,
// or into a queue folder. Each send is whole or leaves nothing at its target, tells the operator
// what went wrong, and is recorded only when it happened. For the GUI thread.
//
//     JobSender sender(station, programs);
//     sender.SendViaModemProgram(job, SendCode::OtherDrive, 'E');
#pragma once

#include "platform/progress.h"
#include "shopfloor/sending/job_archive.h"
#include "shopfloor/sending/send_codes.h"
#include "shopfloor/sending/transfer_programs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace shopfloor::jobs {
class Job;
}

namespace shopfloor::shell {
class CMapiSession;
class Station;
} // namespace shopfloor::shell

namespace shopfloor::sending {

/// What is being done while the operator waits.
enum class SendStage { Pack, WriteZip, Split };

/// What the operator watches a stage in; either member may be empty.
struct StageWatch {
    std::unique_ptr<platform::Progress> progress;
    PackedSizes packed{};
};

class JobSender {
public:
    using Watch = std::function<StageWatch(SendStage)>;

    JobSender(shell::Station& station, TransferPrograms& programs);

    /// A progress window for each stage; none by default.
    Watch WatchStage = [](SendStage) { return StageWatch(); };
    /// Called once a transfer program has started, for the status animation.
    std::function<void()> TransferStarted = [] {};

    /// Codes 21 (the transfer method `method`), 23 and 24 (the floppy drives) and 25 (`drive`).
    /// True when the job went.
    bool SendViaModemProgram(jobs::Job& job, SendCode code, char drive, std::size_t method);
    /// Hands "emailjob.zip" to the mail composer.
    bool SendJobByEmail(jobs::Job& job, const shell::CMapiSession& mail);

    /// The job packed for the web project: saved under its time-stamped name, and archived with
    /// its files under that name with ".zip". None after telling why not.
    std::optional<std::string> PackageForWebProject(jobs::Job& job);

    /// True while the method's program, started by this station, still runs; it is told then.
    bool IsModemProgramRunning(std::size_t method);

private:
    bool SendToProgram(const jobs::Job& job, std::size_t method,
                       const std::vector<std::string>& files);
    bool SendToDrive(SendCode code, char drive, const std::vector<std::string>& files);

    shell::Station& station_;
    TransferPrograms& programs_;
};

} // namespace shopfloor::sending
