#include "shopfloor/logs/log_document.h"

#include "graphics/drawing/drawing_file.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job_file.h"
#include "shopfloor/logs/log_codec.h"
#include "shopfloor/settings/working_values.h"
#include "uistrings/accounting_reports.h"
#include "uistrings/drawing.h"
#include "uistrings/jobs.h"

#include <fmt/format.h>

#include <cmath>

namespace shopfloor::logs {
namespace {

constexpr double DotsPerFoot = 4800;
constexpr double SquareMetresPerSquareFoot = 0.09290304;
constexpr double Rounding = 0.9;

platform::FileLock LockLog(const std::string& path)
{
    return platform::FileLock::OnFolder(platform::FolderOf(platform::AbsolutePath(path)));
}

/// The jobs of the file, or none when it is missing; throws for one that is not whole.
std::vector<LogJobHeader> JobsOnFile(const std::string& path)
{
    if (!platform::FileExists(path))
        return {};
    const platform::Bytes bytes = platform::ReadFile(path);
    if (!IsJobLog(bytes))
        throw platform::FormatError(msg::LogNotSaved(path));
    platform::ByteReader in(bytes);
    const LogHead head = ReadHead(in);
    std::vector<LogJobHeader> jobs;
    while (jobs.size() < head.jobCount)
        jobs.push_back(ReadJob(in));
    return jobs;
}

void Quoted(std::string& line, std::string_view text, char separator)
{
    line += '"';
    for (char c : text) {
        if (c == '"')
            line += "\"\"";
        else
            line += c == '\r' || c == '\n' ? ' ' : c;
    }
    line += '"';
    line += separator;
}

template <class Number>
void Plain(std::string& line, Number number, char separator)
{
    line += fmt::format("{}", number);
    line += separator;
}

/// A drawing's file beside the job, or, when it is not found there, its name alone in the job's
/// folder: a job that was moved with its files finds them. A file found in neither place keeps
/// the path that the job gives it.
std::string Beside(const std::string& stored, const std::string& jobPath)
{
    const std::string path = jobs::ResolveRelativePath(stored, jobPath);
    if (path.empty() || platform::FileExists(path))
        return path;
    std::string moved = jobs::ResolveRelativePath(platform::FileNameOf(path), jobPath);
    return platform::FileExists(moved) ? moved : path;
}

/// Why an included drawing cannot be opened to tell its format; nothing when it can.
std::optional<std::string> WhyNotDetected(const records::StoredImage& stored)
{
    if (auto reason = jobs::WhyUnusable(stored.FileName))
        return reason;
    records::Image drawing(stored);
    try {
        graphics::DetectImageFile(drawing, {.formats = graphics::FormatSupport::Convertible});
    } catch (const platform::Error& failure) {
        return failure.what();
    }
    drawing.Close();
    return std::nullopt;
}

/// The versions whose files the log takes: those up to the current one, and the two of layered
/// documents. A newer file may hold what this station would count wrongly.
bool IsLoggableVersion(int version)
{
    return (version >= 0 && version <= jobs::CurrentFileVersion) ||
           version == jobs::ContainerFileVersion || version == jobs::NewestContainerFileVersion;
}

/// A job file that the log does not take: nothing of it is added.
[[noreturn]] void RefuseJobFile(const std::string& path)
{
    const platform::Message refusal = msg::UnknownJobLayout(msg::LoggedJobNotAdded.wording);
    throw platform::FormatError({refusal.number, refusal.text + "\n" + path});
}

std::string LocalTimeText(std::int64_t seconds)
{
    if (!HasDate(seconds))
        return {};
    return platform::FormatTime(platform::ToLocal(platform::FromUnixSeconds(seconds)),
                                "%x %H:%M:%S");
}

} // namespace

LogDocument LogDocument::Open(const std::string& path)
{
    LogDocument document;
    document.path_ = path;
    document.log = LogFile::Load(path);
    try {
        document.jobsOnFile_ = JobsOnFile(path).size();
        document.whole_ = document.log.valid && document.jobsOnFile_ == document.log.jobs.size();
    } catch (const platform::Error&) {
        document.whole_ = false;
    }
    return document;
}

void LogDocument::Save(const LogValues& settings)
{
    SaveAs(path_, settings);
}

void LogDocument::SaveAs(const std::string& path, const LogValues& settings)
{
    if (!whole_)
        throw platform::Error(msg::LogNotSaved(path_));
    if (!settings.Logging || settings.OdbcLogging)
        throw platform::Error(msg::LogSaveNeedsLogging(path));

    const platform::FileLock lock = LockLog(path);
    std::vector<LogJobHeader> jobs = log.jobs;
    if (platform::SamePath(path, path_)) {
        std::vector<LogJobHeader> onFile = JobsOnFile(path);
        for (std::size_t i = jobsOnFile_; i < onFile.size(); ++i)
            jobs.push_back(std::move(onFile[i]));
    }
    platform::AtomicFileWriter file(path);
    file.Write(Encode(LogHead{log.headerBlock, static_cast<std::uint32_t>(jobs.size())}));
    for (const LogJobHeader& job : jobs)
        file.Write(Encode(job));
    file.Commit();

    log.jobs = std::move(jobs);
    log.valid = true;
    path_ = path;
    jobsOnFile_ = log.jobs.size();
}

LogJobHeader JobFromJobFile(const std::string& path)
{
    platform::Bytes bytes;
    try {
        bytes = platform::ReadFile(path);
    } catch (const platform::Error& failure) {
        throw platform::Error(msg::CannotOpenLoggedJob(path, failure.what()));
    }
    if (!jobs::IsJobFile(bytes))
        RefuseJobFile(path);
    jobs::JobFile file = jobs::ReadJobBody(bytes);
    if (!IsLoggableVersion(file.FileVersion))
        RefuseJobFile(path);
    for (const platform::Message& warning : file.Warnings) {
        // What the reader found damaged is told once, as the refusal below.
        if (warning.number != msg::JobFileDamaged.number)
            platform::Tell({warning.number, warning.text + "\n" + path});
    }
    if (!file.Complete)
        RefuseJobFile(path);
    // A job window reads a version-103 record of any length; the log takes a record only at the
    // one length of its version.
    if (file.OddSizeRecords != 0)
        RefuseJobFile(path);

    LogJobHeader job(file.Blocks.Header);
    job.JobPath = platform::AbsolutePath(path);
    if (job.Project.empty())
        job.Project = platform::FileNameOf(path);
    job.EntryKind = EntryKind::Delivered;
    job.Sets = static_cast<std::uint32_t>(file.Blocks.Header.AdditionalSetCount + 1);
    job.Sheets = file.TopLevelCount;
    const bool ownCopies = file.Blocks.Header.UseCopies;
    for (jobs::DrawingRecord& record : file.Drawings) {
        records::StoredImage& drawing = record.Drawing;
        drawing.FileName = Beside(drawing.FileName, job.JobPath);
        drawing.PenSetFileName = jobs::ResolveRelativePath(drawing.PenSetFileName, job.JobPath);
        if (drawing.Visible) {
            if (const auto reason = WhyNotDetected(drawing)) {
                platform::Tell(msg::CannotProcessFile(drawing.FileName + "\n" + *reason));
                continue;
            }
        }
        const LogImageItem& item = job.Drawings.emplace_back(drawing);
        const double copies = ownCopies ? drawing.Copies : 1;
        const double area = (item.Height / DotsPerFoot) * (item.Width / DotsPerFoot) * copies;
        job.SquareFeet += area;
        job.RoundedSquareFeet += std::floor(area + Rounding);
        job.RoundedSquareMetres += std::floor(area * SquareMetresPerSquareFoot + Rounding);
    }
    job.SquareMetres = job.SquareFeet * SquareMetresPerSquareFoot;
    return job;
}

std::string ExportLogText(const LogFile& log, char separator)
{
    std::string text;
    for (const LogJobHeader& job : log.jobs) {
        std::string line;
        const auto q = [&](std::string_view value) { Quoted(line, value, separator); };
        const auto n = [&](auto value) { Plain(line, value, separator); };
        q(job.JobPath);
        q(job.Contact);
        q(job.Company);
        q(job.Project);
        line += LocalTimeText(job.JobTime);
        line += separator;
        n(static_cast<int>(job.MediaCode));
        n(job.Sheets);
        n(job.Sets);
        n(static_cast<std::uint32_t>(job.EntryKind));
        n(int(job.PackedForTransfer));
        n(int(job.TransferStarted));
        for (int reserved = 0; reserved < 9; ++reserved)
            n(0);
        q(job.BillingAddress);
        q(job.DeliveryAddress);
        q(job.Instructions);
        q(job.SplitAddress);
        q(job.ContactCopy);
        q(job.SpareText);
        q(job.PONumber);
        q(job.ContactCopy);
        n(static_cast<int>(job.AddlMediaCode));
        n(job.AddlSetCount);
        n(job.JobValueA);
        line += fmt::format("{:.3f}{}{:.0f}{}{:.3f}{}{:.0f}{}", job.SquareMetres, separator,
                            job.RoundedSquareMetres, separator, job.SquareFeet, separator,
                            job.RoundedSquareFeet, separator);
        q(job.DeliveryMethod);
        q(job.AccountNumber);
        q(job.DueDate);
        q(job.PhoneNumber1);
        q(job.PhoneNumber2);
        q(job.FaxNumber);
        q(job.EmailAddress);
        q(job.DueTime);
        q(job.ContactInformation);
        n(int(job.MediaFormatPC));
        q(job.DryMountSpecs);
        q(job.DryMountTrim);
        n(job.JobValueB);
        q(job.DryMountEdging);
        n(int(job.LaminateBothSides));
        q(job.LaminateSpecs);
        q(job.FinishingInstructions);
        n(int(job.JobFlagC));
        n(job.JobValueC);
        // A medium that a job names as text lies after the lead byte.
        const bool byName = job.MediaCode == records::Media::ByName;
        q(byName && job.AddlSetMedia.Whole().empty() ? job.AddlSetMedia.Tail()
                                                     : job.AddlSetMedia.Whole());
        q(byName && job.FirstSetMedia.Whole().empty() ? job.FirstSetMedia.Tail()
                                                      : job.FirstSetMedia.Whole());
        text += line + "\r\n";
    }
    return text;
}

} // namespace shopfloor::logs
