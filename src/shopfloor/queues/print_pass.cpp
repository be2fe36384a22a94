#include "shopfloor/queues/print_pass.h"

#include "jobfolders/print_marks.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/named_objects.h"
#include "platform/paths.h"
#include "records/controller_handoff.h"
#include "shopfloor/input/processing_keys.h"
#include "shopfloor/jobs/container_expansion.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/queues/job_note.h"
#include "shopfloor/queues/notices.h"

#include <algorithm>

namespace shopfloor::queues {
namespace {

using records::Destination;
using records::EmailNotices;

using jobfolders::GivenUpLockName;
using jobfolders::PrintedMarkerName;
using jobfolders::PrintingLockName;

bool IsEngineRunning()
{
    return platform::FindWindowByTag(platform::PrintHostTag) ||
           platform::FindWindowByTag(platform::AlternativeEngineTag);
}

std::uint32_t CompletionMessageOf(Destination destination)
{
    if (HasAny(destination, Destination::Marjel))
        return ControllerJobDone;
    return HasAny(destination, Destination::NetworkPlotter) ? XesJobDone : FinishedJobDone;
}

/// A job's own options say how it is printed, but never where to, nor in what folders and with
/// what job files its sheets land there: that is this station's business.
records::PrinterOptions OptionsFor(const jobs::Job& job, const records::PrinterOptions& ofQueue)
{
    records::PrinterOptions options = job.PrinterOptions.value_or(ofQueue);
    options.CalsOutMode = ofQueue.CalsOutMode;
    options.CalsOutDirectory = ofQueue.CalsOutDirectory;
    options.WriteToQueue = ofQueue.WriteToQueue;
    options.WriteJobFile = ofQueue.WriteJobFile;
    options.PrinterPort = ofQueue.PrinterPort;
    options.LptPort = ofQueue.LptPort;
    if (!job.PrinterOptions && job.LegacyPrintFlags)
        job.LegacyPrintFlags->ApplyTo(options);
    options.ClearNotification();
    return options;
}

void RequirePrintable(const jobs::Job& job)
{
    if (!job.IsComplete())
        throw platform::Error("Some of its drawings are missing or cannot be read.");
    if (std::ranges::none_of(job.Drawings(), [](const auto& drawing) { return drawing->Visible; }))
        throw platform::Error("None of its drawings is marked for printing.");
}

/// When the station takes layered documents apart before printing, each of the job's is expanded
/// first: for an output that the print engine serves into the converted folder, which it reads
/// from, else into the pre-processing folder. The files outlast the job.
void ExpandLayeredDocuments(jobs::Job& job, Destination destination)
{
    const jobs::JobContext& context = job.Context();
    const RzmPreprocessing preprocessing = RegisterRZMPreprocessSettings(context.Config().Tree);
    if (!preprocessing.Enabled)
        return;
    const std::string folder = HasAny(destination, Destination::ServedByEngine)
                                   ? context.Values().Folders.Converted
                                   : preprocessing.Folder;
    std::vector<records::Image*> documents;
    for (const auto& drawing : job.Drawings()) {
        if (drawing->FileFormat == records::FileFormat::Rzm)
            documents.push_back(drawing.get());
    }
    for (records::Image* document : documents)
        jobs::ExpandContainer(job, *document, folder);
    job.ExpandedFiles().clear();
}

std::optional<std::string> FailureOf(const output::PrintResult& result)
{
    if (result.Succeeded() && result.sheets > 0)
        return std::nullopt;
    return result.problem.empty() ? "Not all of its sheets came out." : result.problem;
}

std::vector<ItemId> IdsOf(const Queue& queue)
{
    std::vector<ItemId> ids;
    for (const auto& job : queue.Jobs())
        ids.push_back(job->id);
    return ids;
}

} // namespace

bool IsHandOffPending()
{
    const auto block =
        platform::SharedMemory::OpenExisting(records::ControllerHandoffBlock::BlockName);
    return block && platform::ByteReader(block->Data()).U32() != 0 && IsEngineRunning();
}

PrintPass::PrintPass(Queue& queue)
    : queue_(queue), window_([this](const auto& message) { return OnJobDone(message); })
{
    for (const auto& job : queue.Jobs()) {
        if (job->item.Pending)
            handedOver_[job->id] = {.failure = "The queue was closed before the job was over. "
                                               "Check whether it came out.",
                                    .usesLocks = true,
                                    .fromLastRun = true};
    }
}

bool PrintPass::PrintListedJobs()
{
    std::erase_if(finished_, [&](const auto& entry) { return !queue_.Find(entry.first); });
    std::erase_if(takenUp_, [&](const auto& entry) { return !queue_.Find(entry.first); });
    for (const ItemId id : IdsOf(queue_)) {
        ListedJob* job = queue_.Find(id);
        if (!job || MustWait(*job) || AwaitsEngine(id))
            continue;
        if (finished_.contains(id))
            Settle(*job);
        else if (IsHandOffPending())
            return false;
        else
            PrintQueuedJob(*job);
        if (queue_.IsModified())
            platform::Guarded([&] { queue_.Save(); });
    }
    return true;
}

bool PrintPass::ForwardListedJobs()
{
    const QueueContext& context = queue_.Context();
    if (!context.Forward)
        return true;
    std::erase_if(forwarded_, [&](ItemId id) { return !queue_.Find(id); });
    std::erase_if(finished_, [&](const auto& entry) { return !queue_.Find(entry.first); });
    for (const ItemId id : IdsOf(queue_)) {
        ListedJob* job = queue_.Find(id);
        if (!job || MustWait(*job))
            continue;
        if (forwarded_.contains(id)) {
            if (context.IsTransferRunning())
                return false;
            forwarded_.erase(id);
            Finish(*job, std::nullopt, false);
            continue;
        }
        if (finished_.contains(id)) {
            Settle(*job);
            continue;
        }
        switch (context.Forward(job->item.Path)) {
        case QueueContext::Forwarded::Sent:
            platform::LogInfo(
                fmt::format("{} was handed to the transfer program.", job->item.Path));
            Finish(*job, std::nullopt, false);
            break;
        case QueueContext::Forwarded::Reading:
            forwarded_.insert(id);
            job->item.Pending = true;
            queue_.ItemChanged(*job);
            return false;
        case QueueContext::Forwarded::NotSent: return false;
        }
        if (queue_.IsModified())
            platform::Guarded([&] { queue_.Save(); });
    }
    return true;
}

/// The jobs of one folder share the engine's lock files, so they go to it one after the other.
bool PrintPass::MustWait(const ListedJob& job) const
{
    return job.item.Status == ItemStatus::QueueLink ||
           std::ranges::any_of(handedOver_, [&](const auto& entry) {
               const ListedJob* other = queue_.Find(entry.first);
               return other == &job ||
                      (other && entry.second.usesLocks &&
                       platform::FolderOf(other->item.Path) == platform::FolderOf(job.item.Path));
           });
}

/// A job that its engine's end cut off goes to the next engine. Without one, the station would
/// print it itself, which is not what its queue is set up for, so it waits a while first.
bool PrintPass::AwaitsEngine(ItemId id)
{
    const auto found = takenUp_.find(id);
    if (found == takenUp_.end())
        return false;
    if (std::chrono::steady_clock::now() < found->second && !IsEngineRunning())
        return true;
    takenUp_.erase(found);
    return false;
}

void PrintPass::PrintQueuedJob(ListedJob& listed)
{
    // What an engine said of an earlier job of this folder must not speak for this one.
    if (HasAny(queue_.Settings().DefaultPrinter, Destination::Marjel))
        platform::RemoveFile(
            platform::JoinPath(platform::FolderOf(listed.item.Path), PrintedMarkerName));
    output::PrintResult result;
    try {
        jobs::Job job(queue_.Context().Jobs());
        job.Open(listed.item.Path);
        RequirePrintable(job);
        const output::PrintRequest request = RequestFor(job, listed.id);
        ExpandLayeredDocuments(job, request.destination);
        result = queue_.Context().Print()(job, request);
        if (!job.IsComplete() && result.Succeeded())
            result.outcome = output::RunOutcome::Stopped;
    } catch (...) {
        result = {.problem = platform::CurrentFailure().text};
    }

    const auto failure = FailureOf(result);
    if (!result.handedOver)
        return Finish(listed, failure);

    // Also after a failure: the engine is reading the job's files.
    handedOver_[listed.id] = {.awaited = true,
                              .failure = failure,
                              .usesLocks =
                                  HasAny(queue_.Settings().DefaultPrinter, Destination::Marjel)};
    listed.item.Pending = true;
    queue_.ItemChanged(listed);
}

output::PrintRequest PrintPass::RequestFor(const jobs::Job& job, ItemId id) const
{
    const QueueSettings& settings = queue_.Settings();
    output::PrintRequest request{.destination = settings.DefaultPrinter,
                                 .options = OptionsFor(job, settings.Printer),
                                 .banner = settings.Banner,
                                 .minPenWidth = settings.MinPenWidth,
                                 .fromQueue = true};
    if (HasAny(request.destination, Destination::Controller))
        request.foldDefaults = settings.FoldDefaults();
    if (HasAny(request.destination, Destination::ServedByEngine)) {
        request.options.NotifyWindow = window_.Id();
        request.options.NotifyMessage = CompletionMessageOf(request.destination);
        request.options.NotifyItem = id;
    }
    return request;
}

std::int64_t PrintPass::OnJobDone(const platform::WindowMessage& message)
{
    const bool isCompletion = message.message == ControllerJobDone ||
                              message.message == XesJobDone || message.message == FinishedJobDone;
    const auto found = handedOver_.find(static_cast<ItemId>(message.lParam));
    if (isCompletion && found != handedOver_.end()) {
        found->second.awaited = false;
        if (message.wParam != 0)
            found->second.failure = "The print engine could not print it.";
    }
    return 0;
}

void PrintPass::TakeCompletions()
{
    // In this order, so that the last words of an engine that has just ended are still heard.
    const bool engineRuns = !handedOver_.empty() && IsEngineRunning();
    window_.Dispatch();

    std::erase_if(handedOver_, [&](const auto& entry) { return !queue_.Find(entry.first); });
    for (const auto& [id, state] : std::map(handedOver_))
        CheckHandedOver(*queue_.Find(id), state, engineRuns);
}

void PrintPass::CheckHandedOver(ListedJob& job, const HandedOver& state, bool engineRuns)
{
    const std::string folder = platform::FolderOf(job.item.Path);
    const std::string printing = platform::JoinPath(folder, PrintingLockName);
    const std::string givenUp = platform::JoinPath(folder, GivenUpLockName);
    const std::string printed = platform::JoinPath(folder, PrintedMarkerName);
    const bool isLocked = state.usesLocks && platform::FileExists(printing);
    const bool isOver = !state.awaited && !isLocked;

    if (state.usesLocks && platform::FileExists(givenUp)) {
        platform::RemoveFile(givenUp);
        platform::RemoveFile(printing);
        Finish(job, "It was given up at the printer.", false);
    } else if (state.usesLocks && !isLocked && (!state.failure || state.fromLastRun) &&
               platform::FileExists(printed)) {
        // The engine's word, which a queue that was closed meanwhile did not hear.
        platform::RemoveFile(printed);
        Finish(job, std::nullopt);
    } else if (!isOver && !engineRuns) {
        if (state.awaited && !state.failure)
            TakeUpAgain(job, printing);
        else
            Finish(job, state.failure.value_or("The print engine ended before the job was done. "
                                               "Check which sheets came out."));
    } else if (isOver) {
        if (state.usesLocks)
            platform::RemoveFile(printed);
        Finish(job, state.failure);
    }
}

/// The engine ended without a word about the job, and took the sets it held with it: the job
/// is printed again, whole, as one that the station's own end cut off would be.
void PrintPass::TakeUpAgain(ListedJob& job, const std::string& lock)
{
    const bool usesLocks = handedOver_.at(job.id).usesLocks;
    handedOver_.erase(job.id);
    // The engine that made it has gone; the next one makes its own.
    if (usesLocks)
        platform::RemoveFile(lock);
    job.item.Pending = false;
    queue_.ItemChanged(job);
    takenUp_[job.id] = std::chrono::steady_clock::now() + queue_.Context().EngineReturnPatience;
    platform::LogWarning(fmt::format("{} is printed again once the print engine runs: it ended "
                                     "before the job was done.",
                                     job.item.Path));
}

void PrintPass::Finish(ListedJob& job, std::optional<std::string> failure, bool sendNotices)
{
    handedOver_.erase(job.id);
    // Until its files are put away, so that it does not print again after a restart.
    job.item.Pending = true;
    queue_.ItemChanged(job);

    if (failure) {
        platform::LogError(fmt::format("{} was not printed. {}", job.item.Path, *failure));
        queue_.Observer().Failed(job.item.Path, *failure);
    } else
        platform::LogInfo(fmt::format("{} was printed.", job.item.Path));
    if (sendNotices)
        SendJobNotice(queue_, job.item.Path, failure ? EmailNotices::Error : EmailNotices::Printed);
    if (sendNotices && failure)
        SendQueueNotice(queue_, QueueEvent::JobFailed);

    finished_.emplace(job.id, Finished{std::move(failure)});
    Settle(job);
}

void PrintPass::Settle(const ListedJob& job)
{
    using Scope = JobBelongings::Scope;
    const ItemId id = job.id;
    Finished& state = finished_.at(id);
    try {
        const bool listedAgain = std::ranges::any_of(queue_.Jobs(), [&](const auto& other) {
            return other->id != id && other->item.Path == job.item.Path;
        });
        if (!state.copied && !listedAgain && platform::FileExists(job.item.Path)) {
            const JobBelongings files(queue_, job,
                                      state.failure ? Scope::WholeFolder : Scope::AsListed);
            if (state.failure || queue_.Modes().Archive) {
                const std::string copy =
                    files.CopyJobToSubQueue(state.failure ? ErrorQueueName : ArchiveQueueName);
                platform::LogInfo(fmt::format("{} is kept in {}.", job.item.Path, copy));
                if (state.failure)
                    NoteFailure(copy, *state.failure);
            }
            state.copied.emplace(files);
        }
        if (state.copied && !state.copied->Delete())
            throw platform::Error("Its files cannot be deleted.");
    } catch (...) {
        if (!std::exchange(state.complained, true))
            platform::LogError(fmt::format("{} stays in the queue. {}", job.item.Path,
                                           platform::CurrentFailure().text));
        return;
    }
    finished_.erase(id);
    queue_.DeleteQueueItem(id);
}

} // namespace shopfloor::queues
