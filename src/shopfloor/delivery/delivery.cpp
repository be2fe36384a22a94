#include "shopfloor/delivery/delivery.h"

#include "jobfolders/job_folder.h"
#include "lanlink/stored_names.h"
#include "lanlink/transfer_client.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "uistrings/delivery.h"

#include <fmt/format.h>

namespace shopfloor::delivery {
namespace {

constexpr int NewServerJob = -1;

/// Turns the progress of one file after another into that of the whole package.
class PackageProgress final : public platform::Progress {
public:
    PackageProgress(const JobPackage& package, Progress* watcher) : watcher_(watcher)
    {
        state_.totalSize = package.TotalSize();
    }

    /// Throws Cancelled.
    void Begin(const JobFileEntry& file)
    {
        before_ += std::exchange(state_.itemSize, file.size);
        state_.item = file.path;
        platform::ReportOrThrow(this, {});
    }

    bool Report(const platform::ProgressState& ofFile) override
    {
        state_.itemDone = ofFile.itemDone;
        state_.totalDone = before_ + ofFile.itemDone;
        cancelled_ |= watcher_ && !watcher_->Report(state_);
        return !cancelled_;
    }

    bool WasCancelled() const { return cancelled_; }

private:
    Progress* watcher_;
    platform::ProgressState state_;
    std::uint64_t before_ = 0;
    bool cancelled_ = false;
};

} // namespace

void CopyFilesToFolder(const std::string& folder, const JobPackage& package,
                       platform::Progress* progress)
{
    PackageProgress whole(package, progress);
    for (const JobFileEntry& file : package.Files()) {
        whole.Begin(file);
        platform::CopyFile(file.path, platform::JoinPath(folder, platform::FileNameOf(file.path)),
                           platform::IfExists::Replace, &whole);
    }
}

bool DeliverJob(jobs::Job& job, const std::string& queueFolder, platform::Progress* progress,
                const std::function<void()>& delivered)
{
    try {
        const JobPackage package(job, TravellingName(job, platform::UserName()));
        jobfolders::NewJobFolder folder(queueFolder);
        CopyFilesToFolder(folder.Path(), package, progress);
        folder.Commit();
    } catch (const platform::Cancelled&) {
        platform::Tell(msg::DeliveryCancelled(queueFolder), platform::Icon::Information);
        return false;
    } catch (const platform::Error& failure) {
        platform::Tell(failure.GetMessage());
        return false;
    }
    if (delivered)
        delivered();
    platform::Tell(msg::JobDelivered(queueFolder), platform::Icon::Information);
    return true;
}

platform::Message LanSendFailure(int code, const std::string& station)
{
    using enum lanlink::TransferFailure;
    const auto what = [&]() -> std::string {
        switch (code) {
        case StaleStation:
            return fmt::format("{} has not been heard on the network for a while.", station);
        case NoSocket: return "This station has no connection left to open just now.";
        case FileNotOpened:
            return "A file of the job could not be read, or has a name that the other station "
                   "cannot store.";
        case NotConnected:
            return fmt::format("{} cannot be reached: it is switched off, or the network is down.",
                               station);
        case SendFailed:
            return fmt::format("The connection to {} broke off while the job was on its way.",
                               station);
        case NoReply: return fmt::format("{} has stopped answering.", station);
        case Refused: return fmt::format("{} refused the job. Its log says why.", station);
        default: return {};
        }
    }();
    return msg::LanTransferFailed(station, what);
}

LanSendResult SendJobToLanServer(const JobPackage& package, const SendFile& send,
                                 const std::string& station, platform::Progress* progress)
{
    const JobFileList& files = package.Files();
    // No identifier both opens a job and closes it: -(-1) would add to somebody else's job 1.
    if (files.size() == 1)
        return {.failure = "The job has no drawing that is marked for printing, and was not sent."};
    // A station refuses a job at the first file that it cannot store, once the files before it
    // have gone: each is checked against the station's own rule before anything goes.
    for (const JobFileEntry& file : files) {
        if (const auto why = lanlink::WhyNotStored(platform::FileNameOf(file.path)))
            return {.failure = msg::FileNotStoredThere(station, file.path, *why)};
    }
    PackageProgress whole(package, progress);
    int identifier = NewServerJob;
    LanSendResult outcome;
    try {
        for (const JobFileEntry& file : files) {
            whole.Begin(file);
            const int result =
                send(file.path, &file == &files.back() ? -identifier : identifier, &whole);
            if (result == lanlink::Cancelled)
                throw platform::Cancelled();
            if (result < 0) {
                outcome.linkResult = result;
                throw platform::Error(LanSendFailure(result, station));
            }
            identifier = result;
        }
        outcome.delivered = true;
        return outcome;
    } catch (const platform::Cancelled&) {
        outcome.cancelled = true;
    } catch (const platform::Error& failure) {
        outcome.cancelled = whole.WasCancelled();
        if (!outcome.cancelled)
            outcome.failure = failure.GetMessage();
    }
    if (identifier != NewServerJob)
        (void)send({}, identifier, nullptr);
    return outcome;
}

} // namespace shopfloor::delivery
