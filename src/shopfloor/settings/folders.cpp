#include "shopfloor/settings/folders.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/settings/key_registration.h"
#include "uistrings/shopfloor_settings.h"

#include <algorithm>
#include <cstdlib>

namespace shopfloor {

namespace {

std::string KeepNoteIn(const std::string& folder)
{
    return platform::JoinPath(folder, "KEEP.TXT");
}

bool PrintsInto(const std::string& folder, const records::PrinterOptions& options)
{
    return options.CalsOutMode == records::OutputMode::File && !folder.empty() &&
           platform::SamePath(folder, options.CalsOutDirectory);
}

bool HoldsOtherFiles(const std::string& folder, const WorkingValues& values)
{
    if (PrintsInto(folder, values.Printer) || platform::FileExists(KeepNoteIn(folder)))
        return true;

    const Folders& own = values.Folders;
    std::vector<std::string> kept = {"/",
                                     own.Jobs,
                                     own.Drawings,
                                     own.Pens,
                                     own.Labels,
                                     own.Scans,
                                     own.ScanJobs,
                                     own.WorkOrders,
                                     platform::ProgramFolder(),
                                     platform::InstallFolder(),
                                     platform::WindowsFolder(),
                                     platform::StationFolder()};
    if (const char* home = std::getenv("HOME"))
        kept.emplace_back(home);
    for (char drive = 'A'; drive <= 'Z'; ++drive)
        kept.push_back(platform::DriveFolder(drive));
    for (const QueueEntry& queue : values.Queues.QueueList)
        kept.push_back(platform::FileExists(queue.Path) ? platform::FolderOf(queue.Path)
                                                        : queue.Path);

    return std::ranges::any_of(kept, [&](const std::string& other) {
        return !other.empty() && platform::SamePath(folder, other);
    });
}

/// Makes the folder, or proves that it takes files. True when it was there and does.
bool CheckConvertedFolder(const std::string& folder)
{
    try {
        if (!platform::FolderExists(folder)) {
            platform::CreateFolders(folder);
            platform::Tell(msg::ConvertedFolderCreated(folder));
            return false;
        }
        const std::string probe =
            platform::JoinPath(folder, fmt::format("JUV{}.tmp", platform::CurrentProcessId()));
        platform::ReplaceFile(probe, std::string_view());
        platform::RemoveFile(probe);
        return true;
    } catch (const platform::Error& error) {
        platform::Message message = msg::ConvertedFolderUnusable(folder, error.Code());
        message.text += std::string("\n") + error.what();
        platform::Tell(message, platform::Icon::Information);
        return false;
    }
}

} // namespace

void LoadDefaultDirectories(Settings& settings, WorkingValues& values, Instance instance)
{
    const std::string group = "DEFAULT_DIRECTORIES/";
    const std::string before = values.Folders.Converted;
    values.Folders = {
        .Converted = settings.GetSettingStringAndStore(ConvertedFolderKey),
        .Jobs = settings.GetSettingStringAndStore(group + "JOBPATH"),
        .Pens = settings.GetSettingStringAndStore(group + "PENPATH"),
        .Labels = settings.GetSettingStringAndStore(group + "LBLPATH"),
        .Drawings = settings.GetSettingStringAndStore(group + "DRAWINGPATH"),
        .Scans = settings.GetSettingStringAndStore(group + "SCANPATH"),
        .ScanJobs = settings.GetValues(ScanJobFolderKey.path, ScanJobFolderKey.definition),
        .WorkOrders = settings.GetSettingString(WorkOrderFolderKey),
        .RetainDrawingPath = settings.EnsureSettingBool(group + "RETAINDRAWINGPATH"),
    };
    values.Input.JuvCompression = settings.EnsureSettingInt("FILE_PROCESSING/JUV/JUVCOMPRESSION");

    // The same folder under another spelling still holds the files of the open jobs.
    const std::string& folder = values.Folders.Converted;
    if (folder.empty() || (!before.empty() && platform::SamePath(folder, before)))
        return;
    if (CheckConvertedFolder(folder) && instance == Instance::Only)
        ClearConvertedFilesFolder(values);
}

bool ClearConvertedFilesFolder(const WorkingValues& values)
{
    const std::string& folder = values.Folders.Converted;
    if (!platform::IsAbsolutePath(folder) || HoldsOtherFiles(folder, values))
        return false;
    return platform::Guarded(false, [&] {
        for (const platform::FileInfo& file :
             platform::ListFolder(folder, "*", platform::Listing::Files))
            platform::RemoveFile(file.path);
        return true;
    });
}

void ProtectPrintedFiles(const Folders& folders, const records::PrinterOptions& options)
{
    const std::string note = KeepNoteIn(folders.Converted);
    if (!PrintsInto(folders.Converted, options) || platform::FileExists(note))
        return;
    platform::CreateFolders(folders.Converted);
    platform::ReplaceFile(
        note, "Drawings were printed into this folder, so ShopFloor no longer empties it.\n"
              "Move the printed files away, choose another output folder, and delete this note.\n");
}

} // namespace shopfloor
