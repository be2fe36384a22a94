#include "shopfloor/delivery/job_package.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/delivery/references.h"
#include "shopfloor/jobs/job.h"
#include "uistrings/delivery.h"

#include <map>
#include <set>

namespace shopfloor::delivery {
namespace {

using namespace platform;
using records::FileFormat;
using records::StoredImage;

constexpr std::string_view JobExtension = ".JOB";

/// Where the drawing says, else in the pen folder.
std::string PenSetOf(const StoredImage& drawing, const jobs::Job& job)
{
    const std::string& named = drawing.PenSetFileName;
    if (named.empty() || drawing.FileFormat == FileFormat::Rzm)
        return {};
    const std::string stock = JoinPath(job.Context().Values().Folders.Pens, FileNameOf(named));
    return !FileExists(named) && FileExists(stock) ? stock : named;
}

class Collector {
public:
    explicit Collector(const jobs::Job& job) : job_(job) {}

    void CollectImageFiles(const StoredImage& drawing)
    {
        if (!drawing.Visible)
            return;
        if (const std::string penSet = PenSetOf(drawing, job_); !penSet.empty())
            AddFileToList(penSet);
        AddFileToList(drawing.FileName);
        if (drawing.FileFormat == FileFormat::PlotParameters) {
            for (const std::string& file : FilesReferredToBy(drawing.FileName))
                AddFileToList(file);
        }
    }

    JobFileList Take() { return std::move(files_); }

private:
    void AddFileToList(const std::string& given)
    {
        const std::string path = AbsolutePath(given);
        if (!seen_.insert(path).second)
            return;
        if (const auto info = GetFileInfo(path); info && !info->isFolder)
            files_.push_back({path, info->size});
        else
            Tell(msg::FileNotSent(given));
    }

    const jobs::Job& job_;
    std::set<std::string> seen_;
    JobFileList files_;
};

/// Gives each path a file name that no other has, whatever the letter case, nor a job folder's own.
class DistinctNames {
public:
    explicit DistinctNames(const std::string& jobFileName)
        : taken_{jobFileName, std::string(jobfolders::LockFileName),
                 std::string(jobfolders::CounterFileName)}
    {}

    std::string Of(const std::string& path)
    {
        if (path.empty())
            return {};
        std::string& name = names_[AbsolutePath(path)];
        if (name.empty()) {
            name = FirstFreeName(FileNameOf(AbsolutePath(path)),
                                 [&](const std::string& other) { return taken_.contains(other); });
            taken_.insert(name);
        }
        return name;
    }

private:
    std::map<std::string, std::string> names_;
    std::set<std::string, LessNoCase> taken_;
};

/// The job as its file holds it, which for some drawings names another file than the open job does.
jobs::JobFile SaveJobToTemp(jobs::Job& job, const std::string& path,
                            const std::optional<records::PrinterOptions>& options)
{
    try {
        job.SaveCopy(path,
                     {.OutputJobExtension = {}, .KeepConverted = true, .PrinterOptions = options});
        return jobs::ReadJobFile(path);
    } catch (const Error& failure) {
        throw Error(msg::CannotWriteTravellingJob(failure.what()));
    }
}

/// The marked drawings and members in job order, as the travelling job file names them, with their
/// pen sets and the files that they refer to; each once. A missing drawing stops the send, for the
/// job would arrive without it; any other missing file is told and left out.
JobFileList CollectJobFiles(const jobs::Job& job, const std::vector<jobs::DrawingRecord>& drawings)
{
    Collector collector(job);
    for (const jobs::DrawingRecord& record : drawings) {
        if (record.Drawing.Visible && !FileExists(record.Drawing.FileName))
            throw Error(fmt::format("The job was not sent, because {} is missing.",
                                    record.Drawing.FileName));
        collector.CollectImageFiles(record.Drawing);
    }
    return collector.Take();
}

std::string ShortUserName(std::string_view user)
{
    constexpr std::size_t Longest = 8;
    return user.empty() ? "JOB1" : ReplaceAll(CutUtf8(user, Longest), " ", "_");
}

} // namespace

std::string TravellingName(const jobs::Job& job, std::string_view user)
{
    // Whatever else it ends in, a queue would not take it for a job.
    const std::string name = job.Path().empty() ? ShortUserName(user) : FileNameOf(job.Title());
    return HasExtension(name, JobExtension) ? name : name + std::string(JobExtension);
}

std::string StampedName(std::string_view title, std::string_view user, const SystemTime& now)
{
    const std::string stamp = FormatTime(now, "_%m-%d-%Y_%H-%M-%S.JOB");
    const std::string name = FileNameOf(title);
    if (MatchesWildcard(name, R"(*_??-??-????_??-??-??.JOB)"))
        return ToUpper(name.substr(0, name.size() - stamp.size()) + stamp);
    return ToUpper(ShortUserName(user) + "_" + StemOf(name) + stamp);
}

JobPackage::JobPackage(jobs::Job& job, const std::string& jobFileName,
                       const std::optional<records::PrinterOptions>& options)
{
    const std::string jobFile = JoinPath(folder_.Path(), jobFileName);
    jobs::JobFile stored = SaveJobToTemp(job, jobFile, options);

    files_ = CollectJobFiles(job, stored.Drawings);

    DistinctNames names(jobFileName);
    for (JobFileEntry& file : files_) {
        if (const std::string name = names.Of(file.path); name != FileNameOf(file.path)) {
            const std::string copy = JoinPath(folder_.Path(), name);
            CopyFile(std::exchange(file.path, copy), copy);
        }
    }
    for (jobs::DrawingRecord& record : stored.Drawings) {
        record.Drawing.PenSetFileName = names.Of(PenSetOf(record.Drawing, job));
        record.Drawing.FileName = names.Of(record.Drawing.FileName);
    }
    const Bytes body = jobs::WriteJobBody(stored.Blocks, stored.Drawings);
    ReplaceFile(jobFile, body);
    files_.push_back({jobFile, body.size()});
}

std::uint64_t JobPackage::TotalSize() const
{
    std::uint64_t total = 0;
    for (const JobFileEntry& file : files_)
        total += file.size;
    return total;
}

} // namespace shopfloor::delivery
