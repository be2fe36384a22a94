#include "shopfloor/queues/ui/queue_commands.h"

#include "platform/messenger.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/ui/file_prompts.h"
#include "shopfloor/queues/job_transfer.h"
#include "shopfloor/queues/ui/print_queue_wizard.h"
#include "shopfloor/queues/ui/queue_command_ids.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/platform_ui.h"
#include "uistrings/queues.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace shopfloor::queues {
namespace {

namespace ui = platform::ui;
using ui::Separator;

void AddModeCommands(QueueWindow& window)
{
    Queue& queue = window.GetQueue();
    const auto add = [&](ui::Command command, bool QueueModes::*mode, bool checkedWhen = true) {
        command.checked = [&queue, mode, checkedWhen] {
            return queue.Modes().*mode == checkedWhen;
        };
        command.run = [&window, &queue, mode] {
            QueueModes modes = queue.Modes();
            modes.*mode = !(modes.*mode);
            // A job is either printed here or handed on, never both.
            if (mode == &QueueModes::Forward)
                modes.AutoPrint &= !modes.Forward;
            else
                modes.Forward &= !modes.AutoPrint;
            queue.SetModes(modes);
            QApplication::beep();
            window.UpdateTitle();
        };
        window.Commands().Add(std::move(command));
    };
    add({.id = command::AutoPrint,
         .text = "&Print Automatically",
         .icon = "play",
         .hint = "Print the listed jobs without being asked"},
        &QueueModes::AutoPrint);
    add({.id = command::ScanFolder,
         .text = "S&can the Folder",
         .icon = "clock",
         .hint = "Look for new jobs at regular intervals"},
        &QueueModes::Scan);
    add({.id = command::ArchivePrinted,
         .text = "Archive Printed &Jobs",
         .hint = "Keep a copy of each printed job in the archive queue"},
        &QueueModes::Archive);
    add({.id = command::FlashOnArrival, .text = "&Flash When Jobs Arrive"}, &QueueModes::NoFlash,
        false);
    add({.id = command::RestoreOnArrival, .text = "Restore &Window When Jobs Arrive"},
        &QueueModes::RestoreOnArrival);
    add({.id = command::ForwardJobs,
         .text = "&Hand Jobs to the Transfer Program",
         .icon = "send",
         .hint = "Send each listed job on by the current transfer method instead of printing it"},
        &QueueModes::Forward);
    add({.id = command::FillOrderFormOnArrival,
         .text = "Fill Out the &Order Form of Arriving Jobs"},
        &QueueModes::FillOrderForm);
}

void OnImportArchive(QueueWindow& window)
{
    const auto path = ui::PromptOpenFile(
        &window, {msg::ImportArchiveTitle, ui::Label(msg::JobArchives) + "|*.zip;*.spl|" +
                                               ui::Label(msg::AllFiles) + "|*.*|"});
    if (path)
        ImportArchive(window.GetQueue(), *path);
}

void OnImportFromDisk(QueueWindow& window)
{
    const auto path =
        ui::PromptOpenFile(&window, {msg::ImportFromDiskTitle, ui::Label(msg::AllFiles) + "|*.*|"});
    if (!path)
        return;
    const bool onFloppy = PathBelow(platform::DriveFolder('A'), *path) ||
                          PathBelow(platform::DriveFolder('B'), *path);
    ImportFromDisk(window.GetQueue(), platform::FolderOf(*path), [onFloppy] {
        return onFloppy &&
               platform::Ask(msg::AskLastDisk, platform::Buttons::YesNo) == platform::Answer::No;
    });
}

void OnSaveQueue(QueueWindow& window)
{
    shell::Station& station = window.GetStation();
    SaveGlobalSettings(station.Tree(), station.Values());
    station.Config().Keep();
    window.GetQueue().Save();
    QApplication::beep();
}

void FillBars(shell::DocumentBars& bars)
{
    using namespace command;
    bars.menus = {
        {"&File", {SaveQueue, ImportAnArchive, ImportADisk, PrintListing}},
        {"&Edit",
         {command::OpenJob, InsertJob, Rename, JobNote, AccountingMark, FillOrderForm, Separator,
          RemoveFromList, DeleteJobs}},
        {"&Queue",
         {AutoPrint, ForwardJobs, ScanFolder, ArchivePrinted, FlashOnArrival, RestoreOnArrival,
          FillOrderFormOnArrival, Separator, RescanNow, OpenErrorQueue, OpenArchiveQueue, Separator,
          command::Settings, PollingOptions}},
    };
    bars.toolBar = {AutoPrint,       ScanFolder,     RescanNow,        Separator,
                    ImportAnArchive, JobNote,        DeleteJobs,       PrintListing,
                    Separator,       OpenErrorQueue, OpenArchiveQueue, command::Settings};
}

} // namespace

void AddQueueCommands(QueueWindow& window)
{
    ui::CommandTable& commands = window.Commands();
    const auto isIdle = [&window] { return !window.GetQueue().Context().IsBusy(); };
    const auto operation = [&window](void (*work)(QueueWindow&)) {
        return [&window, work] { window.Operate([&] { work(window); }); };
    };
    const auto subQueue = [&window](std::string_view name) {
        return [&window, name] {
            if (auto* kept = dynamic_cast<QueueWindow*>(
                    window.GetWorkspace().Open(EnsureSubQueue(window.GetQueue(), name))))
                kept->ListKeptJobs();
        };
    };

    AddModeCommands(window);
    commands.Add(
        {.id = command::RescanNow,
         .text = "Scan &Now",
         .icon = "refresh",
         .shortcut = QKeySequence::Refresh,
         .hint = "Look for new jobs. A folder is taken once two scans have found it unchanged",
         .run = [&window] { window.Runner().Rescan(); },
         .enabled = isIdle});
    commands.Add({.id = command::SaveQueue,
                  .text = "Save Queue an&d Station Settings",
                  .run = operation(OnSaveQueue),
                  .enabled = isIdle});
    commands.Add({.id = command::ImportAnArchive,
                  .text = "Import Arc&hive...",
                  .icon = "file-archive",
                  .hint = "Unpack an archive into the queue",
                  .run = operation(OnImportArchive),
                  .enabled = isIdle});
    commands.Add({.id = command::ImportADisk,
                  .text = "Import from Dis&k...",
                  .icon = "folder",
                  .hint = "Copy the files of a folder into the queue",
                  .run = operation(OnImportFromDisk),
                  .enabled = isIdle});
    commands.Add({.id = command::OpenErrorQueue,
                  .text = "Open &Error Queue",
                  .icon = "error",
                  .hint = "Show the jobs that could not be printed",
                  .run = subQueue(ErrorQueueName)});
    commands.Add({.id = command::OpenArchiveQueue,
                  .text = "Open &Archive Queue",
                  .icon = "archive",
                  .hint = "Show the copies of printed jobs",
                  .run = subQueue(ArchiveQueueName)});
    commands.Add({.id = command::Settings,
                  .text = "Queue &Settings...",
                  .icon = "settings",
                  .hint = "Choose the queue's printer, banner, passwords and notices",
                  .run = [&window] { OnQueueSettings(window, QueueAge::InUse); }});
    commands.Add(
        {.id = command::PollingOptions,
         .text = "Print Fol&ders...",
         .icon = "folder",
         .hint = "Name a folder of the queue whose drawings print with settings of their own",
         .run = [&window] { OnPollingOptions(window); }});
    FillBars(window.Bars());
}

void OnPollingOptions(QueueWindow& window)
{
    const QScopedValueRollback open(window.Runner().SettingsOpen, true);
    Queue& queue = window.GetQueue();
    if (!shell::AskQueuePassword(&window, queue.Path(), queue.Settings().ConfigPassword))
        return;
    queue.Save();
    PQPropertySheet sheet(window.GetWorkspace().GetStation().Config(),
                          platform::JoinPath(queue.Folder(), std::string(PollPrefix)), &window);
    sheet.Run();
}

void OnQueueSettings(QueueWindow& window, QueueAge age)
{
    const QScopedValueRollback open(window.Runner().SettingsOpen, true);
    Queue& queue = window.GetQueue();
    if (shell::AskQueuePassword(&window, queue.Path(), queue.Settings().ConfigPassword))
        EditQueueSettings(window.GetWorkspace(), queue, age);
    window.UpdateTitle();
}

} // namespace shopfloor::queues
