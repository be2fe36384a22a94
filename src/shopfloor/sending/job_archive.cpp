#include "shopfloor/sending/job_archive.h"

#include "archpack/packer.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/zip_archive.h"
#include "shopfloor/settings/working_values.h"
#include "uistrings/sending.h"

namespace shopfloor::sending {
namespace {

bool WantsArchive(const PackageRequest& request)
{
    switch (request.code) {
    case SendCode::TransferProgram: return request.compress;
    case SendCode::Email:
    case SendCode::WebProjectNew: return true;
    default: return false;
    }
}

/// E-mail always goes as ZIP: the receiving side has no unpacker of its own.
bool UsesOwnForm(const PackageRequest& request, const TerminalSettings& terminal)
{
    return terminal.Type == OwnArchiveForm && request.code != SendCode::Email;
}

void PackOwnForm(const std::vector<std::string>& files, const std::string& archivePath,
                 const PackageRequest& request, const TerminalSettings& terminal,
                 platform::Progress* progress, const PackedSizes& packed)
{
    bool cancelled = false;
    archpack::Observer observer;
    observer.progress = [&](const archpack::ArchiveEntry& entry, const archpack::Progress& bytes) {
        if (packed)
            packed(bytes.filePacked, bytes.earlierPacked);
        cancelled = progress && !progress->Report({entry.name, bytes.fileDone, bytes.fileSize,
                                                   bytes.allDone, bytes.allSize});
        return !cancelled;
    };
    archpack::Packer packer(static_cast<std::uint32_t>(std::max(terminal.Compression, 0)),
                            observer);
    platform::AtomicFileWriter archive(archivePath);
    packer.WriteArchive(archive, files, request.text1, request.text2);
    if (cancelled) {
        platform::RemoveFile(archivePath);
        throw platform::Cancelled();
    }
    // An archive that lacks a file would arrive as a job without it.
    if (packer.Failures() > 0) {
        platform::RemoveFile(archivePath);
        throw platform::Error(
            fmt::format("{} of its files could not be packed.", packer.Failures()));
    }
}

} // namespace

std::string FileListText(const std::vector<std::string>& files)
{
    std::string text;
    for (const std::string& file : files)
        text += file + "\r\n";
    return text;
}

std::string ListFilePath()
{
    return platform::JoinPath(platform::TempFolder(), ListFileName);
}

std::string ArchivePathFor(const PackageRequest& request, const TerminalSettings& terminal)
{
    const std::string folder = platform::TempFolder();
    switch (request.code) {
    case SendCode::Email: return platform::JoinPath(folder, "emailjob.zip");
    case SendCode::WebProjectNew: return platform::JoinPath(folder, request.name + ".zip");
    default:
        return platform::JoinPath(folder,
                                  terminal.Type == OwnArchiveForm ? "sjob.yza" : "sjob.zip");
    }
}

std::string PackageJobFiles(const std::vector<std::string>& files, const PackageRequest& request,
                            const TerminalSettings& terminal, platform::Progress* progress,
                            const PackedSizes& packed)
{
    const std::string list = ListFilePath();
    platform::ReplaceFile(list, FileListText(files));
    if (!WantsArchive(request))
        return list;

    const std::string archive = ArchivePathFor(request, terminal);
    // An archive of an earlier send must not pass for this one's.
    platform::RemoveFile(archive);
    try {
        if (UsesOwnForm(request, terminal))
            PackOwnForm(files, archive, request, terminal, progress, packed);
        else
            platform::ALCreate(archive, files, progress);
    } catch (const platform::Cancelled&) {
        throw;
    } catch (const platform::Error& failure) {
        throw platform::Error(msg::CannotPackJob(archive, failure.what()));
    }
    return archive;
}

} // namespace shopfloor::sending
