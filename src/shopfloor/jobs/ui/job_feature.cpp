#include "shopfloor/jobs/ui/job_feature.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_info_bar.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/station_prompts.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/jobs.h"
#include "uistrings/pens.h"
#include "uistrings/shell.h"

#include <QPointer>

namespace shopfloor::jobs {

namespace ui = platform::ui;
using shell::DocumentType;

JobFeature& JobFeature::Of(shell::Workspace& workspace)
{
    auto* feature = workspace.findChild<JobFeature*>({}, Qt::FindDirectChildrenOnly);
    return feature ? *feature : *new JobFeature(workspace);
}

JobFeature::JobFeature(shell::Workspace& workspace)
    : QObject(&workspace),
      workspace_(workspace),
      context_(workspace.GetStation().Config(), workspace.GetStation().Input()),
      infoBar_(new CJobInfoBar(context_))
{
    RegisterKind();
    AddFrameCommands();
    workspace.SetInfoBar(infoBar_);
    infoBar_->PenClicked = [this](const std::string& penSet, int pen) {
        EditDrawingPen(penSet, pen);
    };
    workspace.OnRecent(shell::RecentList::Stamps,
                       [this](const std::string& path) { AddStamp(path); });
}

void JobFeature::RegisterKind()
{
    workspace_.Register({
        .type = DocumentType::Job,
        .name = "Job",
        .icon = "job",
        .extension = ".job",
        .marker = JobFileMarker,
        .recent = shell::RecentList::Jobs,
        .folder = [this] { return context_.Values().Folders.Jobs; },
        .create =
            [this] {
                return std::make_unique<JobWindow>(workspace_, std::make_unique<Job>(context_));
            },
        .open = [this](const std::string& path) { return Open(path); },
    });
}

void JobFeature::AddFrameCommands()
{
    shell::Station& station = workspace_.GetStation();
    ui::CommandTable& commands = workspace_.Commands();
    const auto isIdle = [this] { return !workspace_.IsBusy(); };

    commands.Add({.id = cmd::NewJob, .text = "New &Job", .icon = "job-new", .run = [this] {
                      workspace_.New(DocumentType::Job);
                  }});
    commands.Add({.id = cmd::AddFiles,
                  .text = "Add &Files...",
                  .icon = "add-files",
                  .shortcut = QKeySequence("Ctrl+D"),
                  .hint = "Add drawings to the current job",
                  .run =
                      [this, &station] {
                          const auto paths = shell::DoPromptDrawingFiles(station, &workspace_);
                          if (paths.empty())
                              return;
                          JobWindow& window = GetCurrentJobView();
                          workspace_.Activate(window);
                          window.WhileBusy([&] { window.GetJob().AddFileList(paths); });
                      },
                  .enabled = isIdle});
    commands.Add({.id = cmd::AddStamp,
                  .text = "Add Sta&mp...",
                  .icon = "stamp",
                  .hint = "Add a label or a drawing to the current job",
                  .run =
                      [this, &station] {
                          if (const auto path =
                                  ui::PromptOpenFile(&workspace_, shell::LabelPrompt(station)))
                              AddStamp(*path);
                      },
                  .enabled = isIdle});
}

std::unique_ptr<JobWindow> JobFeature::Open(const std::string& path)
{
    auto job = std::make_unique<Job>(context_);
    try {
        job->Open(path);
    } catch (const platform::FormatError& failure) {
        if (failure.Number() != msg::NotAJobFile.number)
            throw;
        // It is only named like a job, so it may well be a drawing.
        AddFileToCurrentJob(path);
        platform::Tell({failure.Number(), failure.what() + ("\n" + path)});
        return nullptr;
    }
    return std::make_unique<JobWindow>(workspace_, std::move(job));
}

JobWindow& JobFeature::GetCurrentJobView()
{
    auto* current = qobject_cast<JobWindow*>(workspace_.Current(DocumentType::Job));
    return current ? *current : Show(std::make_unique<Job>(context_));
}

JobWindow& JobFeature::Show(std::unique_ptr<Job> job)
{
    return static_cast<JobWindow&>(
        workspace_.Add(std::make_unique<JobWindow>(workspace_, std::move(job))));
}

records::Image* JobFeature::AddFileToCurrentJob(const std::string& path)
{
    return GetCurrentJobView().GetJob().AddFile(path);
}

void JobFeature::EditDrawingPen(const std::string& penSet, int pen)
{
    const std::string path = FindPenSetFile(workspace_.GetStation(), penSet);
    shell::DocumentWindow* window = path.empty() ? nullptr : workspace_.Find(path);
    const bool wasOpen = window != nullptr;
    if (!window && !path.empty())
        window = workspace_.Open(path);
    const QPointer<shell::DocumentWindow> editing = window;
    if (!window || !EditPen || !EditPen(*window, pen))
        platform::Tell(msg::PenSetNotOpened(penSet, pen));
    if (editing && !wasOpen)
        workspace_.Close(*editing);
}

void JobFeature::ShowInInfoBar(InfoText text)
{
    infoBar_->Show(std::move(text));
}

void JobFeature::AddStamp(const std::string& path)
{
    shell::RecentFiles& recent = workspace_.GetStation().Recent(shell::RecentList::Stamps);
    if (AddFileToCurrentJob(path))
        recent.Add(path);
    else
        recent.Remove(path);
}

std::string FindPenSetFile(const shell::Station& station, const std::string& penSet)
{
    if (penSet.empty() || platform::FileExists(penSet))
        return penSet;
    const std::string inPenFolder =
        platform::JoinPath(station.Values().Folders.Pens, platform::FileNameOf(penSet));
    return platform::FileExists(inPenFolder) ? inPenFolder : std::string();
}

} // namespace shopfloor::jobs
