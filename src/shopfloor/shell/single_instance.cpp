#include "shopfloor/shell/single_instance.h"

#include "platform/dde.h"
#include "platform/messenger.h"
#include "platform/text.h"
#include "shopfloor/shell/dde_command.h"
#include "shopfloor/shell/install_info.h"
#include "uistrings/shell.h"

#include <algorithm>
#include <thread>

namespace shopfloor::shell {
namespace {

using namespace std::chrono_literals;

/// How long the running copy may be starting up, or busy, before the hand-over is given up.
constexpr auto Patience = 15s;
constexpr auto RetryPause = 100ms;

bool Has(const platform::DdeReply& reply, DdeStatus status)
{
    return std::ranges::count(reply.statuses, static_cast<int>(status)) > 0;
}

enum class Taken { Yes, Later, No };

class HandOver {
public:
    explicit HandOver(std::chrono::milliseconds answerWait) : answerWait_(answerWait) {}

    /// A command that the running copy has begun, or has left waiting while it works, is never
    /// sent again.
    platform::DdeReply Send(const std::string& command)
    {
        for (;;) {
            platform::DdeReply reply;
            const bool reached = client_.Connect(DdeServiceName, DdeTopic);
            if (reached)
                reply = client_.Execute(command, leftWaiting_ ? QueueingWait : answerWait_);
            leftWaiting_ = leftWaiting_ || reply.waiting;
            if (!reply.statuses.empty() || (reached && !reply.answered) || waited_ >= Patience)
                return reply;
            std::this_thread::sleep_for(RetryPause);
            waited_ += RetryPause;
        }
    }

    Taken Open(const CommandLineFile& file)
    {
        if (file.path.find('"') != std::string::npos)
            return Taken::No;
        const DdeVerb verb = IsDocumentPath(file.path) ? DdeVerb::OpenFile : DdeVerb::AddFile;
        const auto reply = Send(FormatDdeCommand(verb, file.path, file.minimise));
        if (reply.waiting)
            return Taken::Later;
        return reply.acknowledged && !Has(reply, DdeStatus::Failed) ? Taken::Yes : Taken::No;
    }

private:
    /// Once the running copy has left one command waiting, the next ones queue behind it: they are
    /// only handed over, as the first would be if the running copy were not working.
    static constexpr std::chrono::milliseconds QueueingWait = 200ms;

    platform::DdeClient client_;
    std::chrono::milliseconds answerWait_;
    std::chrono::milliseconds waited_{};
    bool leftWaiting_ = false;
};

StartKind HandOverCommandLineByDde(const CommandLine& line, std::chrono::milliseconds answerWait)
{
    HandOver handOver(answerWait);
    if (line.endRunningCopy) {
        const auto reply = handOver.Send(FormatDdeCommand(DdeVerb::Close, {}));
        if (Has(reply, DdeStatus::Closing))
            return StartKind::HandedOver;
        if (reply.waiting) {
            platform::Tell("The running program is busy. It ends when its work is done.");
            return StartKind::HandedOver;
        }
        platform::Tell("The running program is busy and did not end. Try again later.");
        return StartKind::HandOverFailed;
    }

    std::vector<std::string> refused = line.unreadable;
    std::vector<std::string> later;
    for (const CommandLineFile& file : line.files) {
        switch (handOver.Open(file)) {
        case Taken::Yes: break;
        case Taken::Later: later.push_back(file.path); break;
        case Taken::No: refused.push_back(file.path); break;
        }
    }
    // Offering them again would add them twice.
    if (!later.empty())
        platform::Tell("The running program is busy. It takes these files when its work is done, "
                       "so do not hand them over again.\n\n" +
                       platform::Join(later, "\n"));
    if (refused.empty())
        return StartKind::HandedOver;
    platform::Tell("The running program did not take these files. Check that they can be read, and "
                   "close any dialog that is open there.\n\n" +
                   platform::Join(refused, "\n"));
    return StartKind::HandOverFailed;
}

} // namespace

StartKind MeetRunningCopy(const CommandLine& line, std::chrono::milliseconds answerWait)
{
    const auto running = platform::FindWindowByTag(platform::MainFrameTag);
    if (!running)
        return line.endRunningCopy ? StartKind::HandedOver : StartKind::OnlyCopy;
    if (!line.empty)
        return HandOverCommandLineByDde(line, answerWait);

    if (platform::Ask(msg::AlreadyRunning(GetAppTitle()), platform::Buttons::YesNo,
                      platform::Icon::Question) == platform::Answer::Yes)
        return StartKind::SecondCopy;
    platform::PostMessage(*running, {.message = ComeToFrontMessage});
    return StartKind::HandedOver;
}

} // namespace shopfloor::shell
