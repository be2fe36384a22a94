#include "shopfloor/sending/job_sender.h"

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/split_archive.h"
#include "platform/station.h"
#include "platform/text.h"
#include "platform/zip_archive.h"
#include "shopfloor/delivery/job_package.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/sending/job_archive.h"
#include "shopfloor/sending/send_record.h"
#include "shopfloor/shell/mail_session.h"
#include "shopfloor/shell/station.h"
#include "uistrings/sending.h"

#include <fmt/format.h>

#include <optional>

namespace shopfloor::sending {
namespace {

using ledgerdb::JobKind;
using logs::EntryKind;

constexpr const char* DriveArchiveName = "job.zip";

/// The job saved into the temporary folder with the files it needs; none after telling why not.
std::optional<delivery::JobPackage> PackJob(jobs::Job& job, const std::string& jobFileName)
{
    try {
        return std::make_optional<delivery::JobPackage>(job, jobFileName);
    } catch (const platform::Error& failure) {
        platform::Tell(msg::CannotSaveForSending(failure.what()));
        return std::nullopt;
    }
}

std::vector<std::string> PathsOf(const delivery::JobPackage& package)
{
    std::vector<std::string> paths;
    for (const delivery::JobFileEntry& file : package.Files())
        paths.push_back(file.path);
    return paths;
}

std::string CommandLineText(const platform::Command& command)
{
    std::string text = "\"" + command.program + "\"";
    for (const std::string& word : command.arguments)
        text += " \"" + word + "\"";
    return text;
}

bool IsFloppy(SendCode code)
{
    return code == SendCode::DriveA || code == SendCode::DriveB;
}

/// An archive of the own form carries the sender's contact and company, as the job names them.
PackageRequest RequestFor(const jobs::Job& job, PackageRequest request)
{
    request.text1 = job.Header.Contact;
    request.text2 = job.Header.Company;
    return request;
}

/// The drive that a code writes to.
char DriveOf(SendCode code, char drive)
{
    return code == SendCode::DriveA   ? 'A'
           : code == SendCode::DriveB ? 'B'
                                      : platform::ToUpper(drive);
}

} // namespace

JobSender::JobSender(shell::Station& station, TransferPrograms& programs)
    : station_(station), programs_(programs)
{}

bool JobSender::IsModemProgramRunning(std::size_t method)
{
    if (!programs_.IsRunning(method))
        return false;
    const auto& table = station_.Values().Transfer.TransferMethodTable;
    platform::Tell(msg::TransferProgramRunning(method < table.size() ? table[method].Name : ""));
    return true;
}

bool JobSender::SendViaModemProgram(jobs::Job& job, SendCode code, char drive, std::size_t method)
{
    if (code == SendCode::TransferProgram) {
        if (method >= station_.Values().Transfer.MethodCount()) {
            platform::Tell(msg::NoTransferMethod);
            return false;
        }
        if (IsModemProgramRunning(method))
            return false;
    } else if (!IsDrive(code)) {
        return false;
    }
    auto package = PackJob(job, delivery::TravellingName(job, platform::UserName()));
    if (!package)
        return false;
    const std::vector<std::string> files = PathsOf(*package);

    try {
        if (code == SendCode::TransferProgram) {
            const bool compress =
                station_.Values().Transfer.TransferMethodTable[method].Compression;
            if (!SendToProgram(job, method, files))
                return false;
            // Without an archive the program reads the job's files from the list, later.
            if (!compress)
                package->Keep();
            RecordSend(station_, job, {JobKind::TransferB, EntryKind::Printed, true, compress});
            return true;
        }
        if (!SendToDrive(code, drive, files))
            return false;
    } catch (const platform::Cancelled&) {
        return false;
    }
    const bool other = code == SendCode::OtherDrive;
    RecordSend(station_, job,
               {other ? JobKind::TransferA : JobKind::Transfer,
                other ? EntryKind::Delivered : EntryKind::Printed, false, IsFloppy(code)});
    return true;
}

bool JobSender::SendToProgram(const jobs::Job& job, std::size_t method,
                              const std::vector<std::string>& files)
{
    const TransferValues& transfer = station_.Values().Transfer;
    const TransferMethod& chosen = transfer.TransferMethodTable[method];
    std::string path;
    try {
        const StageWatch watch = WatchStage(SendStage::Pack);
        path = PackageJobFiles(
            files,
            RequestFor(job, {.code = SendCode::TransferProgram, .compress = chosen.Compression}),
            transfer.Terminal, watch.progress.get(), watch.packed);
    } catch (const platform::Cancelled&) {
        throw;
    } catch (const platform::Error& failure) {
        platform::Tell(failure.GetMessage());
        return false;
    }

    const platform::Command command = TransferCommand(chosen, transfer.Terminal, path);
    try {
        programs_.Start(method, command);
    } catch (const platform::Error& failure) {
        platform::Tell(msg::CannotStartTransfer(failure.what(), CommandLineText(command)));
        return false;
    }
    TransferStarted();
    return true;
}

bool JobSender::SendToDrive(SendCode code, char drive, const std::vector<std::string>& files)
{
    const char letter = DriveOf(code, drive);
    // Every send leaves the list of what it sent.
    platform::ReplaceFile(ListFilePath(), FileListText(files));
    const std::string target = platform::JoinPath(
        IsFloppy(code) ? platform::TempFolder() : platform::DriveFolder(letter), DriveArchiveName);
    try {
        {
            const StageWatch watch = WatchStage(SendStage::WriteZip);
            platform::ALCreate(target, files, watch.progress.get());
        }
        if (IsFloppy(code)) {
            const StageWatch watch = WatchStage(SendStage::Split);
            try {
                (void)platform::SplitArchive(target, platform::DriveFolder(letter),
                                             watch.progress.get());
            } catch (...) {
                platform::RemoveFile(target);
                throw;
            }
            platform::RemoveFile(target);
        }
    } catch (const platform::Cancelled&) {
        throw;
    } catch (const platform::Error& failure) {
        platform::Tell(msg::CannotWriteToDrive(std::string(1, letter), failure.what()));
        return false;
    }
    return true;
}

std::optional<std::string> JobSender::PackageForWebProject(jobs::Job& job)
{
    // Stamped, so that each publish of the job is an archive of its own in the project.
    const std::string jobFileName =
        delivery::StampedName(job.Title(), platform::UserName(), platform::LocalNow());
    auto package = PackJob(job, jobFileName);
    if (!package)
        return std::nullopt;
    try {
        const StageWatch watch = WatchStage(SendStage::WriteZip);
        return PackageJobFiles(PathsOf(*package),
                               RequestFor(job, {.code = SendCode::WebProjectNew,
                                                .name = platform::StemOf(jobFileName)}),
                               station_.Values().Transfer.Terminal, watch.progress.get(),
                               watch.packed);
    } catch (const platform::Cancelled&) {
        return std::nullopt;
    } catch (const platform::Error& failure) {
        platform::Tell(failure.GetMessage());
        return std::nullopt;
    }
}

bool JobSender::SendJobByEmail(jobs::Job& job, const shell::CMapiSession& mail)
{
    if (!mail.HasComposer())
        return false;
    auto package = PackJob(job, delivery::TravellingName(job, platform::UserName()));
    if (!package)
        return false;
    std::string path;
    try {
        const StageWatch watch = WatchStage(SendStage::WriteZip);
        path = PackageJobFiles(PathsOf(*package), {.code = SendCode::Email},
                               station_.Values().Transfer.Terminal, watch.progress.get());
    } catch (const platform::Cancelled&) {
        return false;
    } catch (const platform::Error& failure) {
        platform::Tell(failure.GetMessage());
        return false;
    }
    if (!mail.SendDocuments(path))
        return false;
    RecordSend(station_, job, {JobKind::Email, EntryKind::Emailed});
    return true;
}

} // namespace shopfloor::sending
