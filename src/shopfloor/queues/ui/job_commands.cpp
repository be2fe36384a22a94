#include "shopfloor/queues/ui/job_commands.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/ui/boxes.h"
#include "platform/ui/form_dialog.h"
#include "shopfloor/jobs/ui/drawing_files.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/logs/ui/accounting_record_dlg.h"
#include "shopfloor/queues/job_note.h"
#include "shopfloor/queues/job_transfer.h"
#include "shopfloor/queues/ui/listing_printer.h"
#include "shopfloor/queues/ui/queue_command_ids.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/station_prompts.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/jobs.h"
#include "uistrings/queues.h"

#include <QMenu>
#include <QPointer>

namespace shopfloor::queues {
namespace {

namespace ui = platform::ui;
using jobs::Confirm;
using ui::Separator;

template <class Work>
void ForSelected(QueueWindow& window, Work work)
{
    for (const ItemId id : window.List().Selection())
        work(*window.GetQueue().Find(id));
}

void OpenCurrent(QueueWindow& window)
{
    ListedJob& job = *window.List().Current();
    if (job.item.Status == ItemStatus::New) {
        job.item.Status = ItemStatus::Opened;
        window.GetQueue().ItemChanged(job);
    }
    window.GetWorkspace().Open(std::string(job.item.Path));
}

/// Fills out the order form of a listed job in the job's own window, which goes again when this
/// opened it; a changed job is offered for saving there.
void FillOrderForm(QueueWindow& window, ListedJob& job)
{
    shell::Workspace& workspace = window.GetWorkspace();
    const std::string path = job.item.Path;
    const bool wasOpen = workspace.Find(path) != nullptr;
    if (job.item.Status == ItemStatus::New) {
        job.item.Status = ItemStatus::Opened;
        window.GetQueue().ItemChanged(job);
    }
    shell::DocumentWindow* opened = workspace.Open(path);
    if (!opened)
        return;
    const QPointer<shell::DocumentWindow> form = opened;
    opened->Commands().Run(cmd::EditOrderForm);
    if (form && !wasOpen)
        workspace.Close(*form);
}

/// The selected jobs, or with none selected every listed one, each after the other.
void FillOrderForms(QueueWindow& window)
{
    const Queue& queue = window.GetQueue();
    if (queue.Jobs().empty()) {
        platform::Tell(msg::NoJobForOrderForms, platform::Icon::Information);
        return;
    }
    std::vector<ItemId> jobs = window.List().Selection();
    if (platform::Ask(jobs.empty() ? msg::AskFillAllOrderForms : msg::AskFillSelectedOrderForms,
                      platform::Buttons::YesNo, platform::Icon::Question) != platform::Answer::Yes)
        return;
    if (jobs.empty()) {
        for (const auto& listed : queue.Jobs())
            jobs.push_back(listed->id);
    }
    for (const ItemId id : jobs) {
        if (ListedJob* job = window.GetQueue().Find(id))
            FillOrderForm(window, *job);
    }
}

void AddJob(QueueWindow& window, const ui::Label& title, std::size_t index)
{
    if (const auto path = ui::PromptOpenFile(&window, shell::JobPrompt(window.GetStation(), title)))
        window.GetQueue().AddQueueItem(*path, index);
}

void InsertJob(QueueWindow& window)
{
    const ListedJob* current = window.List().Current();
    AddJob(window, msg::InsertJobTitle,
           current ? window.GetQueue().IndexOf(current->id) : Queue::End);
}

/// Asks with the job's path or, of several, with their number.
bool ConfirmSelection(QueueWindow& window, uistrings::Text<1> ofOne, uistrings::Text<1> ofSeveral)
{
    const std::vector<ItemId> selection = window.List().Selection();
    return Confirm(selection.size() == 1
                       ? ofOne(window.GetQueue().Find(selection.front())->item.Path)
                       : ofSeveral(selection.size()));
}

void RemoveFromList(QueueWindow& window)
{
    if (ConfirmSelection(window, msg::AskRemoveJob, msg::AskRemoveJobs))
        ForSelected(window, [&](ListedJob& job) { window.GetQueue().DeleteQueueItem(job.id); });
}

void DeleteJobs(QueueWindow& window)
{
    if (ConfirmSelection(window, msg::AskDeleteJob, msg::AskDeleteJobs))
        ForSelected(window, [&](ListedJob& job) { DeleteListedJob(window.GetQueue(), job); });
}

void SetNote(QueueWindow& window, ListedJob& job, const std::string& note)
{
    SetJobNote(window.GetQueue(), job, note,
               [&](const auto& rows) { return logs::ChooseAccountingRecords(&window, rows); });
}

void EditNote(QueueWindow& window)
{
    ListedJob& job = *window.List().Current();
    if (const auto note = shell::AskText(&window, "Job Note", "&Note:", job.item.Note))
        SetNote(window, job, *note);
}

void DropIntoOtherQueue(Queue& source, const ListedJob& job, Queue& target, std::size_t index,
                        bool copy)
{
    QueueItem item = job.item;
    item.Pending = false;
    if (item.Status != ItemStatus::QueueLink) {
        const auto mayDelete = [&] { return Confirm(msg::AskDeleteJob(item.Path)); };
        item.Path = copy ? CopyJobToQueue(source, job, target.Folder())
                         : MoveJobToQueue(source, job, target.Folder(), mayDelete);
    } else if (!copy) {
        source.DeleteQueueItem(job.id);
    }
    target.InsertQueueItem(std::move(item), index);
}

void Drop(Queue& source, ItemId id, Queue& target, std::size_t index, bool copy)
{
    const ListedJob* job = source.Find(id);
    if (!job)
        return;
    if (&source != &target)
        DropIntoOtherQueue(source, *job, target, index, copy);
    else if (!copy)
        source.MoveItem(id, index);
    else if (!job->item.Pending)
        source.InsertQueueItem(job->item, index);
}

enum class Transfer { Move, Copy };

ui::MenuItem QueueItems(QueueWindow& window, Transfer transfer)
{
    const auto send = [&window, transfer](const std::string& folder) {
        ForSelected(window, [&](ListedJob& job) {
            if (transfer == Transfer::Move)
                MoveJobToQueue(window.GetQueue(), job, folder);
            else
                CopyJobToQueue(window.GetQueue(), job, folder);
        });
    };
    return ui::DynamicItems([&window, send](QMenu& menu) {
        for (const jobs::CopyTarget& target :
             jobs::CopyTargets(window.GetStation(), jobs::CopyKind::Queue)) {
            ui::AddMenuLine(
                menu, ui::ToQt(target.label).replace("&", "&&"),
                [&window, send, folder = target.folder] { window.Operate([&] { send(folder); }); });
        }
    });
}

ui::MenuItems PopupItems(QueueWindow& window)
{
    ui::MenuItems items{command::AddJob,     command::InsertJob, command::RemoveFromList,
                        command::DeleteJobs, Separator,          command::OpenJob,
                        command::Rename};
    if (window.List().Current()) {
        items.insert(items.end(),
                     {Separator,
                      ui::SubMenu("&Move to Queue", {QueueItems(window, Transfer::Move)}),
                      ui::SubMenu("&Copy to Queue", {QueueItems(window, Transfer::Copy)})});
        if (const auto& send = QueueFeature::Of(window.GetWorkspace()).SendMenu) {
            const ui::MenuItems sending = send(window);
            items.insert(items.end(), sending.begin(), sending.end());
        }
        items.insert(items.end(), {Separator, command::JobNote, command::AccountingMark,
                                   command::FillOrderForm, command::PrintListing});
    }
    return items;
}

void ConnectList(QueueWindow& window)
{
    QueueList* list = &window.List();
    const auto run = [&window](ui::CommandId id) {
        ui::ReportingFailure([&] { window.Commands().Run(id); });
    };

    QObject::connect(list, &QueueList::doubleClicked, &window, [run] { run(command::OpenJob); });
    QObject::connect(list, &QueueList::KeyPressed, &window, [run](int key) {
        run(key == Qt::Key_Enter    ? command::OpenJob
            : key == Qt::Key_Insert ? command::InsertJob
            : key == Qt::Key_Delete ? command::RemoveFromList
                                    : command::Rename);
    });
    QObject::connect(list, &QueueList::MenuWanted, &window, [&window](QPoint position) {
        window.Commands().Popup(PopupItems(window), position, &window);
    });
    QObject::connect(list, &QueueList::JobDropped, &window,
                     [&window](ItemId id, QueueList* target, std::size_t index, bool copy) {
                         window.Operate(
                             [&] { Drop(window.GetQueue(), id, target->GetQueue(), index, copy); });
                     });
}

} // namespace

void AddJobCommands(QueueWindow& window)
{
    ui::CommandTable& commands = window.Commands();
    QueueList& list = window.List();
    const auto isIdle = [&window] { return !window.GetQueue().Context().IsBusy(); };
    const auto hasSelection = [&list, isIdle] {
        return isIdle() && list.selectionModel()->hasSelection();
    };
    const auto hasOne = [&list, isIdle] {
        return isIdle() && list.Current() && list.Selection().size() == 1;
    };
    const auto operation = [&window](void (*work)(QueueWindow&)) {
        return [&window, work] { window.Operate([&] { work(window); }); };
    };

    commands.Add({.id = command::OpenJob,
                  .text = "&Open",
                  .icon = "open",
                  .run = [&window] { OpenCurrent(window); },
                  .enabled = [&list] { return list.Current() != nullptr; }});
    commands.Add({.id = command::AddJob,
                  .text = "Add Jo&b...",
                  .icon = "add-files",
                  .hint = "Put a job at the top of the list",
                  .run = operation([](QueueWindow& to) { AddJob(to, msg::AddJobTitle, 0); }),
                  .enabled = isIdle});
    commands.Add({.id = command::InsertJob,
                  .text = "&Insert Job...",
                  .hint = "Put a job in front of the current one",
                  .run = operation(InsertJob),
                  .enabled = isIdle});
    commands.Add({.id = command::RemoveFromList,
                  .text = "&Take Off the List",
                  .icon = "remove",
                  .hint = "Take the selected jobs off the list, and keep their files",
                  .run = operation(RemoveFromList),
                  .enabled = hasSelection});
    commands.Add({.id = command::DeleteJobs,
                  .text = "&Delete Jobs",
                  .icon = "delete",
                  .hint = "Delete the selected jobs with their files",
                  .run = operation(DeleteJobs),
                  .enabled = hasSelection});
    commands.Add({.id = command::Rename,
                  .text = "&Rename",
                  .run = [&list] { list.edit(list.currentIndex().siblingAtColumn(0)); },
                  .enabled = hasOne});
    commands.Add({.id = command::JobNote,
                  .text = "&Note...",
                  .icon = "label",
                  .hint = "Write a note into the job and its accounts",
                  .run = operation(EditNote),
                  .enabled = hasOne});
    commands.Add(
        {.id = command::AccountingMark,
         .text = "Mark as Not to Be &Billed",
         .icon = "accounting",
         .run = operation([](QueueWindow& of) {
             SetNote(of, *of.List().Current(), msg::AccountingMarkNote().text);
         }),
         .enabled = [&window, hasOne] { return hasOne() && IsAccountingOn(window.GetStation()); }});
    commands.Add({.id = command::FillOrderForm,
                  .text = "Fill Out Order For&m...",
                  .icon = "properties",
                  .hint = "Fill in the customer's order of the current job",
                  .run = [&window] { FillOrderForm(window, *window.List().Current()); },
                  .enabled = [&list, isIdle] { return isIdle() && list.Current() != nullptr; }});
    commands.Add({.id = command::FillOrderForms,
                  .text = "Fill Out Order &Forms...",
                  .icon = "print",
                  .hint = "Fill in the customer's orders of the selected jobs, or of all",
                  .run = operation(FillOrderForms),
                  .enabled = isIdle});
    commands.Add({.id = command::PrintListing,
                  .text = "Print &Listing...",
                  .icon = "log",
                  .hint = "Print the order details and the drawings of the selected jobs as a list",
                  .run = operation(OnPrintListing),
                  .enabled = hasSelection});
    ConnectList(window);
}

void RenameJob(QueueWindow& window, ItemId item, const std::string& name)
{
    window.Operate([&] {
        ListedJob* job = window.GetQueue().Find(item);
        if (!job)
            return;
        const std::string path = RenamedPath(*job, name);
        if (path != job->item.Path && Confirm(msg::AskRename(platform::FileNameOf(job->item.Path),
                                                             platform::FileNameOf(path))))
            RenameListedJob(window.GetQueue(), *job, path);
    });
}

} // namespace shopfloor::queues
