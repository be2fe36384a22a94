#include "shopfloor/app/remote_commands.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "platform/ui/modal.h"
#include "shopfloor/delivery/ui/deliver_command.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/jobs/fill_column.h"
#include "shopfloor/jobs/ui/drawing_files.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/pens/ui/pen_window.h"
#include "shopfloor/shell/dde_file_image.h"
#include "shopfloor/shell/dde_service.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QPointer>
#include <fmt/format.h>

namespace shopfloor {
namespace {

using jobs::Column;
using records::Image;
using shell::DdeCommand;
using shell::DdeStatus;
using shell::DdeVerb;
using shell::DocumentType;
using shell::DocumentWindow;

constexpr std::pair<std::string_view, records::Media> MediaNames[] = {
    {"BOND", records::Media::Bond},
    {"VELLUM", records::Media::Vellum},
    {"FILM", records::Media::Film},
    {"TRANSPARENT", records::Media::Translucent}};

constexpr std::pair<DdeVerb, int> PrintCommands[] = {
    {DdeVerb::PrintGroup4, cmd::PrintRasterFile},
    {DdeVerb::PrintNormal, cmd::Print},
    {DdeVerb::PrintWindows, cmd::PrintSystemPrinter},
    {DdeVerb::PrintQ250, cmd::PrintWideFormat},
    {DdeVerb::PrintQyv, cmd::PrintFinishing}};

} // namespace

RemoteCommands::RemoteCommands(shell::DdeService& service, shell::Workspace& workspace)
    : service_(service), workspace_(workspace)
{
    AddJobCommands();
    AddConversions();
    AddDrawingChanges();
    AddViewerCommands();
    AddPrintCommands();
    AddPenCommands();

    OnDrawing(DdeVerb::GetFileInfo, [this](Image& drawing, const DdeCommand&) {
        service_.SendData(shell::DdeFileImageItem, shell::EncodeDdeFileImage(drawing));
    });
    service_.OnPoke(shell::DdeFileImageItem, [this](auto record) { PokeDrawing(record); });
    connect(&workspace, &shell::Workspace::DocumentClosed, this, [this](DocumentWindow* document) {
        if (document->Type() == DocumentType::Job)
            service_.SendJobCloseNotice();
    });
}

void RemoteCommands::AddJobCommands()
{
    On(DdeVerb::CreateJob, [this](const DdeCommand&) { workspace_.New(DocumentType::Job); });
    service_.On(DdeVerb::CloseJob, [this](const DdeCommand&) { return CloseJob(); });
    service_.On(DdeVerb::AddFile, [this](const DdeCommand& command) { return AddFile(command); });
    OnDrawing(DdeVerb::AddOverlay, [this](Image& drawing, const DdeCommand& command) {
        Job().SetCurrent(drawing);
        Job().AddFile(command.arguments[1], jobs::Place::MemberOf(drawing));
    });
    service_.On(DdeVerb::OpenFile, [this](const DdeCommand& command) {
        const std::string& path = command.arguments[0];
        if (platform::HasExtension(path, ".pen")) {
            penSet_.Open(path);
            return DdeStatus::Finished;
        }
        // A drawing is no document of its own: it joins the job as addfile puts it there.
        if (!workspace_.NamedKindOfFile(path))
            return AddFile(command);
        DocumentWindow* document = workspace_.Open(path);
        if (document && command.Minimises())
            workspace_.Minimise(*document);
        return DdeStatus::Finished;
    });
    OnAlwaysFinishing(DdeVerb::SaveJobFile, [this](const DdeCommand& command) {
        Window().SaveTo(platform::AbsolutePath(command.arguments[0]));
    });
    OnAlwaysFinishing(DdeVerb::SendJobToNetworkQueue, [this](const DdeCommand& command) {
        (void)delivery::DeliverJob(Window(), command.arguments[0]);
    });
    On(DdeVerb::ListFilesInJob, [this](const DdeCommand& command) {
        std::string list;
        for (const Image* drawing : Job().AllDrawings())
            list += drawing->FileName + "\r\n";
        platform::ReplaceFile(command.arguments[0], list);
    });
}

void RemoteCommands::AddConversions()
{
    const auto converts = [this](const DdeCommand& command) {
        bool ready = false;
        if (command.ForAllDrawings())
            ready = Window().ConvertAll(false).NoneFailed;
        else if (Image* drawing = FindDrawing(command.arguments[0]))
            Window().WhileBusy([&] { ready = Job().ConvertImage(drawing).ready; });
        return ready;
    };
    On(DdeVerb::Process, converts);
    service_.On(DdeVerb::Check, [converts](const DdeCommand& command) {
        return converts(command) ? DdeStatus::Finished : DdeStatus::Failed;
    });
}

void RemoteCommands::AddDrawingChanges()
{
    OnChange(DdeVerb::ChangePaperSize, Column::Paper, [](auto& drawing, const auto& arguments) {
        drawing.PaperWidth = platform::LeadingInteger(arguments[1]);
        drawing.PaperHeight = platform::LeadingInteger(arguments[2]);
    });
    OnChange(DdeVerb::ChangeMedia, Column::Media, [](auto& drawing, const auto& arguments) {
        for (const auto& [name, media] : MediaNames) {
            if (name == arguments[1])
                drawing.Media = media;
        }
    });
    OnChange(DdeVerb::ChangePenSet, Column::PenSet,
             [](auto& drawing, const auto& arguments) { drawing.PenSetFileName = arguments[1]; });
    OnChange(DdeVerb::Center, Column::Alignment,
             [](auto& drawing, const auto&) { drawing.Alignment = records::Alignment::Centre; });
    OnChange(DdeVerb::BorderRemoval, Column::Border,
             [](auto& drawing, const auto&) { drawing.BorderRemoval = true; });
    OnChange(DdeVerb::Zoom, Column::Scale, [](auto& drawing, const auto& arguments) {
        drawing.Scale = platform::LeadingReal(arguments[1]);
    });
}

void RemoteCommands::AddViewerCommands()
{
    OnDrawing(DdeVerb::View, [this](Image& drawing, const DdeCommand&) {
        jobs::JobWindow& window = Window();
        window.WhileBusy([&] { jobs::OpenDrawingFile(window, drawing); });
    });
    OnDrawing(DdeVerb::CloseView, [this](Image& drawing, const DdeCommand&) {
        if (DocumentWindow* viewer = ViewerOf(drawing))
            workspace_.Close(*viewer);
    });
    OnDrawing(DdeVerb::MaximizeView, [this](Image& drawing, const DdeCommand&) {
        if (DocumentWindow* viewer = ViewerOf(drawing))
            workspace_.Maximise(*viewer);
    });
}

void RemoteCommands::AddPrintCommands()
{
    On(DdeVerb::ChangeSetCount, [this](const DdeCommand& command) {
        workspace_.GetStation().Values().Printer.Sets =
            platform::LeadingInteger(command.arguments[0]);
    });
    for (const auto& [verb, id] : PrintCommands) {
        OnAlwaysFinishing(verb, [this, id = id](const DdeCommand& command) {
            const platform::ScopedUnattended unattended;
            if (!Window().Commands().Run(id)) {
                platform::LogError(shell::FormatDdeCommand(command.verb, {}) +
                                   " printed nothing: the job is empty, or the output is missing.");
            }
        });
    }
}

void RemoteCommands::AddPenCommands()
{
    // A pen window of the same file and the DDE clients work on one set.
    pens::PenSetFeature& windows = pens::PenSetFeature::Of(workspace_);
    windows.ShareWith(penSet_);
    windows.adoptOpenSet =
        [self = QPointer(this)](const std::string& path) -> std::optional<graphics::CPenDoc> {
        return self ? self->penSet_.Release(path) : std::nullopt;
    };

    using Step = shell::RemotePenSet::Step;
    for (const auto& [verb, step] : {std::pair{DdeVerb::ShaveAllPens, Step::Narrower},
                                     {DdeVerb::ThickenAllPens, Step::Wider}}) {
        OnDrawing(verb, [this, step = step](Image& drawing, const DdeCommand&) {
            const std::string& named = drawing.PenSetFileName;
            penSet_.Open(FindPenSet(named).value_or(named));
            penSet_.StepWidths(step);
        });
    }
    On(DdeVerb::ClosePen, [this](const DdeCommand&) { penSet_.Close(); });
    OnAlwaysFinishing(DdeVerb::SavePenFile,
                      [this](const DdeCommand& command) { penSet_.SaveAs(command.arguments[0]); });
    On(DdeVerb::GetPenInfo, [this](const DdeCommand& command) {
        if (auto pen = penSet_.Pen(platform::LeadingInteger(command.arguments[0])))
            service_.SendData(shell::DdePenImageItem, std::move(*pen));
    });
    service_.OnPoke(shell::DdePenImageItem, [this](auto record) { penSet_.SetPen(record); });
}

DdeStatus RemoteCommands::AddFile(const DdeCommand& command)
{
    const Image* drawing = Job().AddFile(command.arguments[0]);
    if (command.Minimises())
        workspace_.Minimise(Window());
    if (!drawing || drawing->FileFormat == records::FileFormat::None)
        return DdeStatus::Failed;
    return drawing->FileFormat == records::FileFormat::Unknown ? DdeStatus::UnknownFileType
                                                               : DdeStatus::Finished;
}

DdeStatus RemoteCommands::CloseJob()
{
    jobs::JobWindow& window = Window();
    // There is nobody to give a new job a name, and its client has said that it is done with it.
    if (window.Path().empty() && (platform::IsUnattended() || !platform::ui::OperatorPresent())) {
        workspace_.Discard(window);
        return DdeStatus::Finished;
    }
    return workspace_.Close(window) ? DdeStatus::Finished : DdeStatus::Failed;
}

void RemoteCommands::PokeDrawing(std::span<const std::uint8_t> record)
{
    const std::string path = shell::DdeFileImagePath(record);
    Image* drawing = Job().FindImageByPath(path);
    if (!drawing)
        return;
    records::StoredImage settings = shell::ApplyDdeFileImage(record, *drawing);
    settings.FileName = drawing->FileName;
    // A drawing that names a pen set that is not there could not be printed; no name means the
    // built-in pens.
    if (settings.PenSetFileName != drawing->PenSetFileName && !settings.PenSetFileName.empty() &&
        !FindPenSet(settings.PenSetFileName)) {
        platform::LogError(fmt::format("The settings of {} were not changed: its pen set {} "
                                       "does not exist.",
                                       drawing->FileName, settings.PenSetFileName));
        return;
    }
    Change(*drawing, settings);
}

std::optional<std::string> RemoteCommands::FindPenSet(const std::string& named) const
{
    if (platform::FileExists(named))
        return named;
    const std::string inFolder = platform::JoinPath(workspace_.GetStation().Values().Folders.Pens,
                                                    platform::FileNameOf(named));
    return platform::FileExists(inFolder) ? std::optional(inFolder) : std::nullopt;
}

void RemoteCommands::Change(Image& drawing, const records::StoredImage& settings)
{
    // Throws, before anything has changed, for a path that no job file could hold.
    static_cast<void>(records::Encode(settings));
    if (settings.FileFormat != drawing.FileFormat)
        drawing.Close();
    Job().Apply(drawing, jobs::SetProperties(settings));
}

void RemoteCommands::On(DdeVerb verb, Action action)
{
    service_.On(verb, [action = std::move(action)](const DdeCommand& command) {
        action(command);
        return DdeStatus::Finished;
    });
}

void RemoteCommands::OnAlwaysFinishing(DdeVerb verb, Action action)
{
    On(verb, [action = std::move(action)](const DdeCommand& command) {
        platform::ui::ReportingFailure([&] { action(command); });
    });
}

void RemoteCommands::OnDrawing(DdeVerb verb, DrawingAction action)
{
    On(verb, [this, action = std::move(action)](const DdeCommand& command) {
        if (Image* drawing = FindDrawing(command.arguments[0]))
            action(*drawing, command);
    });
}

void RemoteCommands::OnChange(DdeVerb verb, Column column, Edit edit)
{
    On(verb, [this, column, edit = std::move(edit)](const DdeCommand& command) {
        const bool all = command.ForAllDrawings() && !Job().IsEmpty();
        Image* drawing = all ? Job().Drawings().front().get() : FindDrawing(command.arguments[0]);
        if (!drawing)
            return;
        records::StoredImage settings = *drawing;
        edit(settings, command.arguments);
        Change(*drawing, settings);
        if (all) {
            Job().SetCurrent(*drawing);
            FillColumn(Job(), *drawing, column, jobs::Reach::All);
        }
    });
}

jobs::JobWindow& RemoteCommands::Window() const
{
    return jobs::JobFeature::Of(workspace_).GetCurrentJobView();
}

jobs::Job& RemoteCommands::Job() const
{
    return Window().GetJob();
}

Image* RemoteCommands::FindDrawing(const std::string& path) const
{
    if (Image* drawing = Job().FindImageByPath(path))
        return drawing;
    // Conversion has renamed the drawing, but its client still knows it by the file it added.
    for (const auto& drawing : Job().Drawings()) {
        const auto source = jobs::ConversionSourceOf(*drawing);
        if (source && platform::SamePath(source->path, path))
            return drawing.get();
    }
    return Job().FindImageByFileName(path);
}

DocumentWindow* RemoteCommands::ViewerOf(const Image& drawing) const
{
    for (DocumentWindow* document : workspace_.Documents()) {
        if (document->Type() == DocumentType::Viewer && document->Path() == drawing.FileName)
            return document;
    }
    return nullptr;
}

} // namespace shopfloor
