#include "shopfloor/queues/scanners.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/import/ticket_importer.h"
#include "shopfloor/queues/archives.h"
#include "shopfloor/queues/job_belongings.h"
#include "shopfloor/queues/job_note.h"
#include "shopfloor/queues/loose_files.h"
#include "shopfloor/queues/notices.h"
#include "uistrings/queues.h"

#include <algorithm>

namespace shopfloor::queues {
namespace {

using platform::FileInfo;

/// The folder holds files, and nothing of them makes a job: left, it would stay for good.
struct NothingToPrint : platform::Error {
    NothingToPrint() : Error("It holds nothing that this queue prints.") {}
};

/// The folder holds an order for another program.
struct PrintOrderFound : platform::Error {
    PrintOrderFound() : Error("It holds a print order that this queue does not print.") {}
};

class FolderScanner {
public:
    FolderScanner(Queue& queue, std::string folder)
        : queue_(queue), context_(queue.Context()), folder_(std::move(folder))
    {}

    void Scan()
    {
        UnpackAll("*.YZA", UnpackFolderArchive);
        UnpackAll("*.zip", ExtractJobArchive);
        RaiseUnpackedFiles(unpacked_, folder_);
        if (!ImportTokenTicketFolder() || CollectDropFolder())
            return;
        jobFilesFound_ = Matching("*.JOB");
        ImportKeywordTicketFolder();
        if (ImportJobFolder())
            return;

        if (ImportTicketIniFolder()) {
            if (!listed_ && IsJobOfItsOwn())
                throw NothingToPrint();
            return;
        }
        if (!Matching("*.XML").empty())
            throw PrintOrderFound();
        if (FolderHasFiles() &&
            !BuildAndList(platform::JoinPath(folder_, platform::FileNameOf(folder_) + ".INI")) &&
            IsJobOfItsOwn())
            throw NothingToPrint();
    }

    /// After a failed scan: left behind, they would print without what is missing from them.
    void RemoveJobFilesMade() const
    {
        if (!jobFilesFound_)
            return;
        for (const FileInfo& file : Matching("*.JOB")) {
            if (std::ranges::count(*jobFilesFound_, file.path, &FileInfo::path) == 0 &&
                !queue_.Lists(file.path))
                platform::RemoveFile(file.path);
        }
    }

    bool ImportJobFolder()
    {
        const Files jobFiles = Matching("*.JOB");
        for (const FileInfo& file : jobFiles) {
            if (!queue_.Lists(file.path))
                ListReceivedJob(file.path);
        }
        return !jobFiles.empty();
    }

private:
    Files Matching(std::string_view pattern) const
    {
        return ListFiles(folder_, Depth::Flat, pattern);
    }

    void UnpackAll(std::string_view pattern, decltype(ExtractJobArchive)& unpack)
    {
        for (const FileInfo& archive : Matching(pattern)) {
            try {
                const auto files = unpack(archive.path, folder_, context_.WatchUnpacking().get());
                unpacked_.insert(unpacked_.end(), files.begin(), files.end());
            } catch (const platform::Error& failure) {
                throw platform::Error(
                    fmt::format("{} cannot be unpacked. {}", archive.name, failure.what()));
            }
            if (!platform::RemoveFile(archive.path))
                throw platform::Error(msg::ArchiveNotDeleted(archive.path));
        }
    }

    /// False when a ticket or what it printed stays, and with it the folder.
    bool ImportTokenTicketFolder()
    {
        const Files tickets = Matching("*.PT");
        if (tickets.empty())
            return true;
        const Files before = Matching("*");
        Files printed;
        for (const FileInfo& ticket : tickets) {
            const importing::TokenImport result = context_.Tickets().ImportTokenTicketFile(
                ticket.path,
                [this](jobs::Job& job, int sets) { return PrintAsStation(job, sets); });
            if (!result.printed)
                throw platform::Error(ticket.name + ": " + result.problem);
            platform::LogInfo(fmt::format("{} was printed.", ticket.path));
            if (!platform::RemoveFile(ticket.path)) {
                platform::Show({.message = ticket.path, .caption = "Failed to DELETE 2"});
                queue_.Snapshot().SetAside(folder_);
                return false;
            }
            for (const FileInfo& file : before) {
                if (std::ranges::any_of(result.files, [&](const std::string& named) {
                        return platform::SamePath(named, file.path);
                    }))
                    printed.push_back(file);
            }
        }
        // Left here, they would print again as loose drawings.
        if (!printed.empty() && !SettleTokenDrawings(std::move(printed)))
            return false;
        RemoveSpentFolder(folder_);
        return true;
    }

    bool SettleTokenDrawings(Files printed)
    {
        try {
            const JobBelongings files(queue_, folder_, std::move(printed));
            if (queue_.Modes().Archive)
                files.CopyJobToSubQueue(ArchiveQueueName);
            if (files.Delete())
                return true;
            platform::LogError(
                fmt::format("The printed drawings of {} cannot be deleted.", folder_));
        } catch (const platform::Error& failure) {
            platform::LogError(fmt::format("The printed drawings of {} stay in the queue. {}",
                                           folder_, failure.what()));
        }
        queue_.Snapshot().SetAside(folder_);
        return false;
    }

    bool PrintAsStation(jobs::Job& job, int sets) const
    {
        output::PrintRequest request = context_.StationRequest();
        request.options.Sets = sets;
        request.fromQueue = true;
        const output::PrintResult result = context_.Print()(job, request);
        return result.Succeeded() && result.sheets > 0;
    }

    bool CollectDropFolder()
    {
        Files files = Matching("*");
        if (!IsDropFolder(folder_) || files.empty())
            return false;
        const Files further = ListFiles(platform::JoinPath(folder_, "PRFILES"));
        files.insert(files.end(), further.begin(), further.end());

        if (const Files copied = WithoutLeftOut(files); !copied.empty()) {
            platform::Guarded([&] {
                jobfolders::NewJobFolder target(queue_.Folder());
                CopyFolderFiles(copied, target.Path(),
                                context_.WatchCopy(folder_, target.Path()).get());
                target.Commit();
                if (!DeleteUnchanged(files))
                    queue_.Snapshot().SetAside(folder_);
            });
        }
        return true;
    }

    void ImportKeywordTicketFolder()
    {
        for (const FileInfo& ticket : Matching("*.JT")) {
            const importing::KeywordImport result =
                context_.Tickets().ImportJobTicketFile(ticket.path, queue_.Settings().Printer);
            if (!result.Succeeded())
                throw platform::Error(ticket.name + ": " + result.problem);
            jobFilesFound_ = Matching("*.JOB");
            platform::RemoveFile(ticket.path);
        }
    }

    /// Each ticket is a job of its own, in listing order: once one job file is in the folder, no
    /// later pass would come back to the others.
    bool ImportTicketIniFolder()
    {
        const Files tickets = Matching("*.INI");
        for (const FileInfo& ticket : tickets)
            BuildAndList(ticket.path);
        return !tickets.empty();
    }

    bool FolderHasFiles() const
    {
        return !platform::EndsWithNoCase(folder_, ErrorQueueName) &&
               !platform::EndsWithNoCase(folder_, ArchiveQueueName) && !Matching("*").empty();
    }

    /// A folder that is one job, rather than one that stands to take drawings, or a kept one.
    bool IsJobOfItsOwn() const { return !IsStandingFolder(folder_) && FolderHasFiles(); }

    /// False when the folder holds no drawing for the ticket.
    bool BuildAndList(const std::string& ticketPath)
    {
        const auto job = BuildJobFromLooseFiles(queue_, ticketPath);
        if (!job)
            return false;
        if (!job->unusable.empty())
            throw platform::Error(platform::Join(job->unusable, " "));
        ListReceivedJob(job->path);
        ++listed_;
        return true;
    }

    void ListReceivedJob(const std::string& path)
    {
        if (queue_.IsMainQueue())
            SendJobNotice(queue_, path, records::EmailNotices::Received);
        queue_.Observer().Arrived(queue_.AddQueueItem(path));
        if (queue_.Modes().FillOrderForm)
            context_.PrintOrderReceipt(path);
    }

    Queue& queue_;
    QueueContext& context_;
    std::string folder_;
    std::vector<std::string> unpacked_;
    std::optional<Files> jobFilesFound_;
    int listed_ = 0;
};

/// `whole`: its tickets go with it, as they are all that it holds.
void Reject(Queue& queue, const std::string& folder, QueueEvent event, bool whole = false)
{
    const std::string failure = platform::CurrentFailure().text;
    platform::LogError(fmt::format("{} was not printed. {}", folder, failure));
    std::vector<ItemId> listed;
    for (const auto& job : queue.Jobs()) {
        if (PathBelow(folder, job->item.Path)) {
            if (job->item.Pending)
                return;
            listed.push_back(job->id);
        }
    }
    if (!queue.IsMainQueue())
        return;

    try {
        const JobBelongings files(queue, folder, whole);
        const std::string copy = files.CopyJobToSubQueue(ErrorQueueName);
        platform::LogInfo(fmt::format("{} is kept in {}.", folder, copy));
        NoteFailure(copy, failure);
        for (const FileInfo& jobFile : ListFiles(copy, Depth::Flat, "*.JOB"))
            SendJobNotice(queue, jobFile.path, records::EmailNotices::Error);
        for (const ItemId id : listed)
            queue.DeleteQueueItem(id);
        if (!files.Delete())
            throw platform::Error("Its files cannot be deleted.");
    } catch (const platform::Error& failure) {
        platform::LogError(fmt::format("{} stays in the queue. {}", folder, failure.what()));
    }
    queue.Observer().Failed(folder, failure);
    SendQueueNotice(queue, event);
}

} // namespace

void ProcessReadyFolder(Queue& queue, const std::string& folder)
{
    FolderScanner scanner(queue, folder);
    try {
        // Looking into an error or archive queue must not unpack, import or print anything.
        if (queue.IsMainQueue() || queue.Modes().AutoPrint)
            scanner.Scan();
        else
            scanner.ImportJobFolder();
        return;
    } catch (const PrintOrderFound&) {
        platform::Guarded([&] { Reject(queue, folder, QueueEvent::PrintOrderRejected); });
    } catch (const NothingToPrint&) {
        platform::Guarded([&] { Reject(queue, folder, QueueEvent::JobFailed, true); });
    } catch (...) {
        platform::Guarded([&] { Reject(queue, folder, QueueEvent::JobFailed); });
    }
    platform::Guarded([&] { scanner.RemoveJobFilesMade(); });
    queue.Snapshot().SetAside(folder);
}

} // namespace shopfloor::queues
