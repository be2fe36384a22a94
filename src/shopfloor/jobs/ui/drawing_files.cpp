#include "shopfloor/jobs/ui/drawing_files.h"

#include "archpack/unpacker.h"
#include "graphics/output/channel/channel.h"
#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/ui/file_prompts.h"
#include "platform/zip_archive.h"
#include "shopfloor/input/postscript_program.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/drives.h"
#include "shopfloor/shell/ui/progress_dialogs.h"
#include "uistrings/jobs.h"

#include <cerrno>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;
using records::FileFormat;
using records::Image;

constexpr int PortCount = 5;

bool Agree(const platform::Message& question)
{
    return platform::Ask(question, platform::Buttons::YesNo, platform::Icon::Question) ==
           platform::Answer::Yes;
}

void OpenOnDesktop(const std::string& path)
{
    platform::StartDetached({.program = "xdg-open", .arguments = {platform::AbsolutePath(path)}});
}

std::optional<std::string> AskWhereToUnpack(JobWindow& window, const std::string& archive)
{
    return ui::PromptFolder(&window,
                            {.title = msg::ExtractTitle, .start = platform::FolderOf(archive)});
}

void OpenZip(JobWindow& window, Image& drawing)
{
    const std::string archive = drawing.FileName;
    const auto folder = AskWhereToUnpack(window, archive);
    if (!folder)
        return;

    std::vector<std::string> files;
    {
        shell::ArchiveProgress progress(window.GetStation().LongOperations(),
                                        shell::ArchiveWork::Unpack);
        files = platform::ALExtract(platform::ALReadDir(archive), *folder, &progress);
    }
    const bool remove = Agree(msg::AskRemoveArchive(platform::FileNameOf(archive)));
    if (Agree(msg::AskAddExtracted))
        window.GetJob().AddFileList(files);
    if (!remove)
        return;

    window.GetJob().ForgetImage(drawing);
    const auto replacedArchive = [&](const std::string& file) {
        return platform::SamePath(file, archive);
    };
    if (std::ranges::none_of(files, replacedArchive))
        platform::RemoveFile(archive);
}

void OpenPackedArchive(JobWindow& window, const std::string& archive)
{
    const auto folder = AskWhereToUnpack(window, archive);
    if (!folder)
        return;

    shell::ArchiveProgress progress(window.GetStation().LongOperations(),
                                    shell::ArchiveWork::Unpack);
    const auto report = [&](const archpack::ArchiveEntry& entry, const archpack::Progress& bytes) {
        return progress.Report(
            {entry.name, bytes.fileDone, bytes.fileSize, bytes.allDone, bytes.allSize});
    };
    try {
        const platform::MappedFile file(archive);
        archpack::ExtractEntries(file.Data(), archpack::ReadArchiveDirectory(file.Data()), *folder,
                                 {.progress = report});
    } catch (const platform::Error& failure) {
        throw platform::Error(msg::CannotUnpackArchive(archive, failure.what()));
    }
}

void ShowInViewer(JobWindow& window, Image& drawing)
{
    const JobFeature& feature = JobFeature::Of(window.GetWorkspace());
    if (!drawing.Visible || !TopLevelOf(drawing).Visible)
        throw platform::Error("Mark the drawing for printing to see it.");
    if (window.GetJob().ConvertSheet(drawing) && feature.ShowDrawing)
        feature.ShowDrawing(window, drawing);
}

void CopyToPort(const std::string& path, int port, platform::Progress& progress)
{
    constexpr std::size_t PieceSize = 64 * 1024;
    const platform::MappedFile file(path);
    const auto channel = graphics::OpenPortChannel(port);
    for (std::size_t done = 0; done < file.Size(); done += PieceSize) {
        platform::ReportOrThrow(&progress, {path, done, file.Size()});
        channel->Write(file.Data().subspan(done, std::min(PieceSize, file.Size() - done)));
    }
    channel->Finish();
}

void CopyTo(const std::string& path, const CopyTarget& target)
{
    shell::CopyProgress progress(path,
                                 target.kind == CopyKind::Port ? target.label : target.folder);
    const auto copyInto = [&](const std::string& folder) {
        platform::CopyFile(path, platform::JoinPath(folder, platform::FileNameOf(path)),
                           platform::IfExists::Replace, &progress);
    };
    if (target.kind == CopyKind::Port) {
        CopyToPort(path, target.port, progress);
    } else if (target.kind == CopyKind::Queue) {
        jobfolders::NewJobFolder folder(target.folder);
        copyInto(folder.Path());
        folder.Commit();
    } else {
        copyInto(target.folder);
    }
}

} // namespace

bool Confirm(const platform::Message& question)
{
    return platform::Ask(question, platform::Buttons::OkCancel, platform::Icon::Question) ==
           platform::Answer::Ok;
}

void OpenDrawingFile(JobWindow& window, Image& drawing)
{
    switch (drawing.FileFormat) {
    case FileFormat::Unknown:
    case FileFormat::WordPerfectGraphic:
    case FileFormat::OleDocument:
    case FileFormat::Text: OpenOnDesktop(drawing.FileName); break;
    case FileFormat::Dgn: platform::Tell(msg::CannotViewDgn); break;
    case FileFormat::Zip: OpenZip(window, drawing); break;
    case FileFormat::Archive: OpenPackedArchive(window, drawing.FileName); break;
    case FileFormat::Pdf:
        if (PostScriptProgram::IsConfigured(window.GetStation().Tree()))
            ShowInViewer(window, drawing);
        else
            OpenOnDesktop(drawing.FileName);
        break;
    default: ShowInViewer(window, drawing);
    }
}

void RemoveWithPrompt(Job& job, Image& drawing, Removal removal)
{
    const std::string path = drawing.FileName;
    const std::string name = platform::FileNameOf(path);
    const bool withFile = removal == Removal::DeleteFile;
    if (!Confirm(withFile ? msg::AskDeleteDrawing(name) : msg::AskRemoveDrawing(name)))
        return;
    job.ForgetImage(drawing);
    if (withFile && !platform::RemoveFile(path))
        platform::Tell(platform::SystemError("delete", path, errno).GetMessage(),
                       platform::Icon::Error);
}

void RenameFileWithPrompt(Job& job, Image& drawing, const std::string& name)
{
    std::string newName(platform::Trim(name));
    if (newName.empty() || newName.front() == '*')
        return;
    if (platform::FileNameOf(newName) != newName)
        throw platform::Error("A file's name cannot hold a folder or a drive.");
    if (platform::ExtensionOf(newName).empty())
        newName += platform::ExtensionOf(drawing.FileName);

    const std::string oldName = platform::FileNameOf(drawing.FileName);
    if (newName != oldName && Confirm(msg::AskRename(oldName, newName)))
        job.RenameFile(drawing, platform::JoinPath(platform::FolderOf(drawing.FileName), newName));
}

std::vector<CopyTarget> CopyTargets(shell::Station& station, CopyKind kind)
{
    std::vector<CopyTarget> targets;
    switch (kind) {
    case CopyKind::Drive:
        for (const shell::Drive& drive : shell::ListDrives())
            targets.push_back({kind, drive.label, drive.root});
        break;
    case CopyKind::Queue:
        for (const QueueEntry& queue : station.Values().Queues.QueueList) {
            const std::string folder =
                platform::FolderExists(queue.Path) ? queue.Path : platform::FolderOf(queue.Path);
            targets.push_back({kind, queue.Name + " (" + folder + ")", folder});
        }
        break;
    case CopyKind::Port:
        for (int port = 1; port <= PortCount; ++port)
            targets.push_back({kind, graphics::PortName(port), {}, port});
        break;
    case CopyKind::Folder: targets.push_back({kind, "Folder..."}); break;
    }
    return targets;
}

void CopyDrawingFile(JobWindow& window, const Image& drawing, const CopyTarget& target)
{
    const std::string path = drawing.FileName;
    CopyTarget chosen = target;
    if (target.kind == CopyKind::Folder) {
        const auto folder = ui::PromptFolder(&window, {.title = msg::CopyToFolderTitle});
        if (!folder)
            return;
        chosen.folder = *folder;
    }

    try {
        window.WhileBusy([&] { CopyTo(path, chosen); });
    } catch (const platform::Cancelled&) {
        throw;
    } catch (const platform::Error& failure) {
        throw platform::Error(msg::CannotCopyDrawing(failure.what()));
    }
}

} // namespace shopfloor::jobs
