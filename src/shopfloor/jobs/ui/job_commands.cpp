#include "shopfloor/jobs/ui/job_commands.h"

#include "platform/files.h"
#include "platform/messenger.h"
#include "platform/paths.h"
#include "shopfloor/input/processing_keys.h"
#include "shopfloor/jobs/arranging.h"
#include "shopfloor/jobs/container_expansion.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/jobs/file_list.h"
#include "shopfloor/jobs/ui/drawing_files.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/shell/mail_session.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/station_prompts.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/jobs.h"
#include "uistrings/pens.h"

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;
using records::Image;

/// Lives as long as its window, because the commands refer to it.
class JobCommands final : public QObject {
public:
    explicit JobCommands(JobWindow& window)
        : QObject(&window),
          window_(window),
          job_(window.GetJob()),
          grid_(window.Grid()),
          station_(window.GetStation()),
          rules_(job_.Context().Rules())
    {
        AddAddingCommands();
        AddEditingCommands();
        AddMemberCommands();
        AddProcessingCommands();
        AddGridCommands();
        AddContainerCommands();
        AddSettingCommands();
    }

private:
    using DrawingAction = std::function<void(Image&)>;
    using DrawingTest = std::function<bool(const Image&)>;

    /// For a command that changes the job. `run` is wrapped, so that nothing else can meanwhile.
    void Add(ui::Command command)
    {
        command.run = [this, run = std::move(command.run)] { window_.WhileBusy(run); };
        command.enabled = [this, enabled = std::move(command.enabled)] {
            return window_.CanChange() && (!enabled || enabled());
        };
        window_.Commands().Add(std::move(command));
    }

    /// For one that acts on the current drawing.
    void Add(ui::Command command, DrawingAction action, DrawingTest applies = {})
    {
        command.run = [this, action] { action(*job_.Current()); };
        command.enabled = [this, applies] {
            return job_.Current() && (!applies || applies(*job_.Current()));
        };
        Add(std::move(command));
    }

    /// Brings up the window that has the current drawing's pen set open, else opens it; a pen set
    /// that is not there is offered anew under its name.
    void ShowPenSet()
    {
        shell::Workspace& workspace = window_.GetWorkspace();
        const Image* drawing = job_.Current();
        if (!drawing || drawing->PenSetFileName.empty()) {
            if (platform::Ask(msg::NoCurrentDrawingForPenSet, platform::Buttons::YesNo,
                              platform::Icon::Question) == platform::Answer::Yes)
                workspace.New(shell::DocumentType::PenSet);
            return;
        }
        if (const std::string found = FindPenSetFile(station_, drawing->PenSetFileName);
            !found.empty()) {
            workspace.Open(found);
            return;
        }
        const std::string& path = drawing->PenSetFileName;
        if (platform::Ask(msg::PenSetNotFound(path), platform::Buttons::YesNo,
                          platform::Icon::Question) != platform::Answer::Yes)
            return;
        if (shell::DocumentWindow* made = workspace.New(shell::DocumentType::PenSet))
            made->SaveTo(path);
    }

    std::function<bool()> HasDrawings() const
    {
        return [this] { return !job_.IsEmpty(); };
    }

    void AddAddingCommands()
    {
        Add({.id = cmd::AddFiles,
             .text = "Add &Files...",
             .icon = "add-files",
             .shortcut = QKeySequence("Ctrl+D"),
             .hint = "Add drawings to the end of the job",
             .run = [this] { job_.AddFileList(shell::DoPromptDrawingFiles(station_, &window_)); }});
        Add({.id = cmd::InsertFiles,
             .text = "Inse&rt Files...\tIns",
             .hint = "Add drawings before the current one"},
            [this](Image& drawing) {
                job_.AddFileList(shell::DoPromptDrawingFiles(station_, &window_),
                                 Place::Before(drawing));
            });
        Add({.id = cmd::AddFromJob,
             .text = "Add From Jo&b...",
             .hint = "Read another job into this window",
             .run = [this] { AddFromJob(); }});
        Add({.id = cmd::AddFromList,
             .text = "Add From &List...",
             .hint = "Add the files that a text file names",
             .run = [this] {
                 if (const auto list =
                         ui::PromptOpenFile(&window_, {.title = "Add From a List of Files"}))
                     job_.AddFileList(ReadListFile(*list));
             }});
    }

    void AddFromJob()
    {
        const auto path =
            ui::PromptOpenFile(&window_, shell::JobPrompt(station_, msg::MergeJobTitle));
        if (!path)
            return;
        job_.Merge(*path);
        ColumnLayout layout = grid_.Layout();
        layout.Restore(job_.ColumnWidths);
        grid_.SetLayout(layout);
    }

    void AddEditingCommands()
    {
        Add({.id = cmd::Undo,
             .text = "&Undo",
             .icon = "undo",
             .shortcut = QKeySequence::Undo,
             .hint = "Take back the last change to a drawing's settings",
             .run = [this] { job_.Undo(); },
             .enabled = [this] { return job_.CanUndo(); }});
        Add({.id = cmd::Redo,
             .text = "&Redo",
             .icon = "redo",
             .shortcut = QKeySequence::Redo,
             .hint = "Make the change again",
             .run = [this] { job_.Redo(); },
             .enabled = [this] { return job_.CanRedo(); }});
        Add({.id = cmd::RemoveDrawing,
             .text = "Re&move\tDel",
             .icon = "remove",
             .hint = "Remove the drawing from the job"},
            [this](Image& drawing) { RemoveWithPrompt(job_, drawing, Removal::KeepFile); });
        Add({.id = cmd::DeleteDrawingFile,
             .text = "&Delete File\tF7",
             .icon = "delete",
             .hint = "Remove the drawing from the job, and delete its file"},
            [this](Image& drawing) { RemoveWithPrompt(job_, drawing, Removal::DeleteFile); });
        Add(
            {.id = cmd::ChoosePenSet,
             .text = "C&hoose Pen Set...",
             .icon = "pen",
             .hint = "Choose the pen set that the drawing is printed with"},
            [this](Image& drawing) {
                if (const auto path = ui::PromptOpenFile(&window_, shell::PenSetPrompt(station_)))
                    job_.Apply(drawing, SetPenSet(*path));
            },
            [this](const Image& drawing) { return rules_.IsImageProcessed(drawing); });
        // Like the frame's, but for the current drawing; it changes nothing in the job.
        window_.Commands().Add({.id = cmd::PenSet,
                                .text = "&Pen Set",
                                .icon = "pen",
                                .hint = "Show the pen set that the drawing is printed with",
                                .run = [this] { ShowPenSet(); }});
        Add({.id = cmd::SortByName,
             .text = "&Sort by Name",
             .icon = "sort",
             .hint = "Put the drawings into the order of their names",
             .run = [this] { job_.SortByName(); },
             .enabled = HasDrawings()});

        window_.Commands().Add(
            {.id = cmd::RenameDrawing,
             .text = "Re&name",
             .shortcut = QKeySequence("F2"),
             .hint = "Give the drawing's file another name",
             .run =
                 [this] {
                     grid_.SetCurrentColumn(Column::Name);
                     grid_.BeginInPlaceEdit();
                 },
             .enabled = [this] { return window_.CanChange() && !job_.IsEmpty(); }});

        if (const shell::CMapiSession mail(window_.GetStation().Tree()); mail.HasComposer()) {
            Add({.id = cmd::MailDrawing,
                 .text = "&Send File by E-mail...",
                 .icon = "mail",
                 .hint = "Open a new message with the drawing's file attached",
                 .run = [this, mail] { mail.SendDocuments(job_.Current()->FileName); },
                 .enabled = HasDrawings()});
        }
    }

    void AddMemberCommands()
    {
        Add(
            {.id = cmd::AddMember,
             .text = "Add &Overlay...",
             .icon = "overlay",
             .hint = "Add a file that is printed on top of the drawing"},
            [this](Image& drawing) {
                const auto title = msg::AddMemberTitle(platform::FileNameOf(drawing.FileName));
                if (const auto path =
                        ui::PromptOpenFile(&window_, shell::DrawingPrompt(station_, title)))
                    job_.AddFile(*path, Place::MemberOf(drawing));
            },
            [this](const Image& drawing) { return rules_.CanChangeImageLayout(drawing); });
        Add(
            {.id = cmd::IndentOutdent,
             .text = "&Attach or Detach",
             .hint = "Make the drawing an overlay of the one above it, or make an overlay a "
                     "drawing of its own"},
            [this](Image& drawing) { IndentOutdent(job_, drawing); },
            [this](const Image& drawing) { return CanIndentOutdent(job_, drawing); });

        const DrawingTest isMember = [](const Image& drawing) {
            return drawing.Parent() != nullptr;
        };
        Add(
            {.id = cmd::MemberToAll,
             .text = "Put on All &Drawings",
             .hint = "Give every marked drawing this overlay"},
            [this](Image& member) { AddAsSubDrawingTo(job_, member, Reach::All); }, isMember);
        Add(
            {.id = cmd::MemberToFollowing,
             .text = "Put on the Follo&wing Drawings",
             .hint = "Give the marked drawings below this overlay"},
            [this](Image& member) { AddAsSubDrawingTo(job_, member, Reach::Following); }, isMember);

        const std::string* label = &station_.Values().Printer.ISO9000Label;
        Add({.id = cmd::OverlayToMarked,
             .text = "&Stamp the Marked Drawings",
             .icon = "stamp",
             .hint = "Put the label of the printer options on every marked drawing",
             .run = [this, label] { AddOverlayToMarked(job_, *label); },
             .enabled = [this, label] { return !job_.IsEmpty() && !label->empty(); }});
        Add({.id = cmd::RemoveMembers,
             .text = "&Remove All Overlays",
             .hint = "Remove the stamps and overlays of every marked drawing",
             .run =
                 [this] {
                     if (Confirm(msg::AskRemoveMembers))
                         RemoveMembersOfMarked(job_);
                 },
             .enabled = HasDrawings()});
        Add({.id = cmd::TwoUpStacked,
             .text = "Two-Up, S&tacked",
             .hint = "Make a job that has each overlay twice, on paper twice as high",
             .run = [this] { OpenTwoUp(TwoUp::Stacked); },
             .enabled = HasDrawings()});
        Add({.id = cmd::TwoUpSideBySide,
             .text = "Two-Up, Side &by Side",
             .hint = "Make a job that has each overlay twice, on paper twice as wide",
             .run = [this] { OpenTwoUp(TwoUp::SideBySide); },
             .enabled = HasDrawings()});
    }

    void OpenTwoUp(TwoUp arrangement)
    {
        auto copy = std::make_unique<Job>(job_.Context());
        MakeTwoUp(job_, *copy, arrangement);
        JobFeature::Of(window_.GetWorkspace()).Show(std::move(copy));
    }

    void AddProcessingCommands()
    {
        Add({.id = cmd::ConvertAll,
             .text = "&Convert All",
             .icon = "convert",
             .shortcut = QKeySequence("F9"),
             .hint = "Convert every marked drawing now",
             .run = [this] { window_.ConvertAll(true); },
             .enabled = HasDrawings()});
        Add({.id = cmd::RefreshDrawings,
             .text = "Re&fresh All",
             .icon = "refresh",
             .shortcut = QKeySequence::Refresh,
             .hint = "Look at every file again, and forget what was converted",
             .run = [this] { window_.RefreshDrawings(); },
             .enabled = HasDrawings()});
        Add(
            {.id = cmd::RevertToSource,
             .text = "&Back to Original",
             .hint = "Forget the conversion, and use the original file again"},
            [](Image& drawing) { RevertToSource(drawing); },
            [](const Image& drawing) {
                return drawing.FileFormat == records::FileFormat::VectorCode;
            });
        Add(
            {.id = cmd::ViewDrawing,
             .text = "&View",
             .icon = "view",
             .shortcut = QKeySequence("F3"),
             .hint = "Show the drawing"},
            [this](Image& drawing) { OpenDrawingFile(window_, drawing); },
            [this](const Image& drawing) { return rules_.NeedsProcessing(drawing); });
    }

    void AddFillCommand(ui::Command command, Reach reach)
    {
        Add(
            std::move(command),
            [this, reach](Image& drawing) {
                FillColumn(job_, drawing, grid_.CurrentColumn(), reach);
            },
            [this](const Image& drawing) {
                return IsEditable(drawing, grid_.CurrentColumn(), job_.Context());
            });
    }

    std::function<void()> ChangingLayout(std::function<void(ColumnLayout&)> change)
    {
        return [this, change] {
            ColumnLayout layout = grid_.Layout();
            change(layout);
            grid_.SetLayout(layout);
        };
    }

    void AddGridCommands()
    {
        AddFillCommand({.id = cmd::FillColumnAll,
                        .text = "Copy to &All Drawings\tAlt+Up",
                        .icon = "copy",
                        .hint = "Give every marked drawing the value of this cell"},
                       Reach::All);
        AddFillCommand({.id = cmd::FillColumnForward,
                        .text = "Copy to the &Following Drawings\tAlt+Down",
                        .icon = "down",
                        .hint = "Give the marked drawings below the value of this cell"},
                       Reach::Following);

        ui::CommandTable& commands = window_.Commands();
        commands.Add({.id = cmd::HideColumn,
                      .text = "&Hide Column",
                      .run = ChangingLayout([this](ColumnLayout& layout) {
                          layout.SetWidth(layout.IndexOf(grid_.CurrentColumn()), 0);
                      }),
                      .enabled = [this] { return grid_.CurrentColumn() != Column::Name; }});
        commands.Add({.id = cmd::SimpleColumns,
                      .text = "M&ain Columns Only",
                      .run = ChangingLayout(&ColumnLayout::UseSimpleWidths)});
        commands.Add({.id = cmd::AllColumns,
                      .text = "All &Columns",
                      .icon = "columns",
                      .run = ChangingLayout(&ColumnLayout::UseDefaultWidths)});
        commands.Add({.id = cmd::ExpandAll, .text = "Show All &Overlays", .run = [this] {
                          grid_.expandAll();
                      }});
        commands.Add({.id = cmd::CollapseAll, .text = "Hid&e All Overlays", .run = [this] {
                          grid_.collapseAll();
                      }});
    }

    void AddContainerCommands()
    {
        const auto isLayered = [](const records::Image* drawing) {
            return drawing && drawing->FileFormat == records::FileFormat::Rzm;
        };
        ui::CommandTable& commands = window_.Commands();
        commands.Add({.id = cmd::ExpandAllContainers,
                      .text = "E&xpand Layered Documents",
                      .hint = "Write the drawings and stamps of every layered document as files "
                              "of their own, and add them as its overlays",
                      .run =
                          [this, isLayered] {
                              std::vector<records::Image*> containers;
                              for (const auto& drawing : job_.Drawings()) {
                                  if (isLayered(drawing.get()))
                                      containers.push_back(drawing.get());
                              }
                              Expand(containers);
                          },
                      .enabled =
                          [this, isLayered] {
                              return std::ranges::any_of(job_.Drawings(), [&](const auto& drawing) {
                                  return isLayered(drawing.get());
                              });
                          }});
        commands.Add({.id = cmd::ExpandContainer,
                      .text = "&Expand Layered Document",
                      .hint = "Write the drawing and stamps of this layered document as files of "
                              "their own, and add them as its overlays",
                      .run = [this] { Expand({job_.Current()}); },
                      .enabled = [this, isLayered] { return isLayered(job_.Current()); }});
    }

    /// A job that gained files this way is saved under a new name, keeping the one it came from.
    void Expand(const std::vector<records::Image*>& containers)
    {
        const std::string folder = RegisterRZMPreprocessSettings(station_.Tree()).Folder;
        bool expanded = false;
        window_.WhileBusy([&] {
            for (records::Image* container : containers) {
                job_.SetCurrent(*container);
                expanded = !ExpandContainer(job_, *container, folder).empty() || expanded;
            }
        });
        grid_.expandAll();
        if (expanded && platform::FileExists(job_.Path())) {
            job_.SetPath(NameAfterExpansion(job_.Path()));
            window_.UpdateTitle();
        }
    }

    void AddSwitch(int id, const char* text, bool& value, const std::string& key)
    {
        window_.Commands().Add({.id = id,
                                .text = text,
                                .run =
                                    [this, &value, key] {
                                        station_.Tree().SetSettingBool(key, value = !value);
                                        station_.Config().Keep();
                                    },
                                .checked = [&value] { return value; }});
    }

    void AddSettingCommands()
    {
        PrintValues& print = station_.Values().Print;
        AddSwitch(cmd::ToggleSystemPrinterRaster, "System Printer: Print as Ras&ter",
                  print.WindowsPrinterUsesRaster,
                  "PRINT/SETTINGS/GENERAL/WINDOWSPRINTERUSESRASTER");
        AddSwitch(cmd::ToggleSystemPrinterFullScale, "System Printer: Full Si&ze",
                  print.WindowsPrinterFullScale, "PRINT/SETTINGS/GENERAL/WINDOWSPRINTERFULLSCALE");
        window_.Commands().Add(
            {.id = cmd::SaveSettings, .text = "Sa&ve Settings Now", .run = [this] {
                 SaveGlobalSettings(station_.Tree(), station_.Values());
                 station_.Tree().Save();
             }});
    }

    JobWindow& window_;
    Job& job_;
    CGrid& grid_;
    shell::Station& station_;
    PassThroughRules rules_;
};

} // namespace

void AddJobCommands(JobWindow& window)
{
    new JobCommands(window);
}

} // namespace shopfloor::jobs
