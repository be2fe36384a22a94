#include "shopfloor/shell/ui/frame_commands.h"

#include "platform/error.h"
#include "platform/process.h"
#include "platform/station.h"
#include "platform/ui/boxes.h"
#include "prefhost/config_man.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/small_dialogs.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/shell.h"

namespace shopfloor::shell {
namespace {

namespace ui = platform::ui;

void AddSwitch(Workspace& workspace, ui::CommandId id, const ui::Label& text, const ui::Label& hint,
               std::function<bool()> get, std::function<void(bool)> set)
{
    workspace.Commands().Add({.id = id,
                              .text = text,
                              .hint = hint,
                              .run = [get, set = std::move(set)] { set(!get()); },
                              .checked = get});
}

/// A switch for a working value; with a key it is stored as well.
void AddSwitch(Workspace& workspace, ui::CommandId id, const ui::Label& text, const ui::Label& hint,
               bool& flag, const char* key)
{
    AddSwitch(
        workspace, id, text, hint, [&flag] { return flag; },
        [&workspace, &flag, key](bool on) {
            flag = on;
            if (key) {
                workspace.GetStation().Tree().SetSettingBool(key, on);
                workspace.GetStation().Config().Keep();
            }
        });
}

void AddSwitches(Workspace& workspace)
{
    Station& station = workspace.GetStation();
    WorkingValues& values = station.Values();

    AddSwitch(
        workspace, cmd::ToggleUnattended, "Unattended Mo&de",
        "Answer every message without waiting for the operator",
        [&values] { return values.General.UnattendedMode; },
        [&station](bool on) { station.SetUnattendedMode(on); });
    AddSwitch(workspace, cmd::TogglePreprocess, "&Preprocess Drawings",
              "Keep converted drawings beside their originals, and use them again",
              values.General.PreprocessMode, "GENERAL/SETTINGS/PREPROCESSMODE");
    AddSwitch(workspace, cmd::ToggleAutoPaperSize, "Automatic Pap&er Size",
              "Choose each drawing's paper from its size", values.Job.AutoPaperSize,
              "JOB/JOBDEFAULTS/AUTOPAPERSIZE");
    AddSwitch(workspace, cmd::ToggleAutoRotate, "Auto&matic Rotation",
              "Turn a drawing when it then fits the roll better", values.Job.AllowAutoRotate,
              "JOB/SETTINGS/ALLOWAUTOROTATE");
    AddSwitch(workspace, cmd::TogglePaper34is30, "&34-inch Roll Holds 30-inch Paper", {},
              values.Printer.Paper34is30, nullptr);
    AddSwitch(workspace, cmd::ToggleIgnoreRcf, "I&gnore Plot-Control Files",
              "Do not take a drawing's settings from its plot-control file", values.Job.IgnoreJdx,
              "JOB/SETTINGS/IGNOREJDX");
    AddSwitch(
        workspace, cmd::ToggleInvert, "&Invert Images", "Print white on black",
        [&values] { return values.Job.InvertImage; },
        [&values](bool on) {
            values.Job.InvertImage = on;
            if (on)
                platform::Tell(msg::InvertWarning);
        });
}

void AddLockCommands(Workspace& workspace)
{
    Station& station = workspace.GetStation();
    workspace.Commands().Add({.id = cmd::Lock,
                              .text = "&Lock Settings...",
                              .icon = "lock",
                              .hint = "Protect the settings with a password",
                              .run =
                                  [&] {
                                      if (const auto password = AskNewPassword(&workspace))
                                          station.Lock(*password);
                                  },
                              .enabled = [&] { return !station.Values().General.SystemLocked; }});
    workspace.Commands().Add({.id = cmd::Unlock,
                              .text = "&Unlock Settings...",
                              .icon = "unlock",
                              .run =
                                  [&] {
                                      const auto password = AskUnlockPassword(&workspace);
                                      if (password && !station.Unlock(*password))
                                          ui::Complain(&workspace, msg::WrongPassword);
                                  },
                              .enabled = [&] { return station.Values().General.SystemLocked; }});
}

void EditSettings(Workspace& workspace)
{
    Station& station = workspace.GetStation();
    if (station.Tree().Server().Show() != prefhost::ShowAccepted)
        return;
    station.Reload();
    emit workspace.SettingsChanged();
    station.Config().Save();
}

void ClearConvertedFiles(const Workspace& workspace)
{
    const Station& station = workspace.GetStation();
    for (const DocumentWindow* document : workspace.Documents()) {
        if (document->NeedsConvertedFiles())
            throw platform::Error(ui::FromQt(document->Title()) +
                                  " still uses converted files. Close it first.");
    }
    if (platform::Ask(msg::AskClearConvertedFiles, platform::Buttons::YesNo,
                      platform::Icon::Warning) != platform::Answer::Yes)
        return;
    if (!ClearConvertedFilesFolder(station.Values())) {
        throw platform::Error(station.Values().Folders.Converted +
                              " was not emptied: it cannot be read, or also holds other files.");
    }
}

} // namespace

void AddStationCommands(Workspace& workspace)
{
    AddSwitches(workspace);
    AddLockCommands(workspace);

    Station& station = workspace.GetStation();
    ui::CommandTable& commands = workspace.Commands();
    commands.Add({.id = cmd::SettingsEditor,
                  .text = "&Settings...",
                  .icon = "settings",
                  .shortcut = QKeySequence("Ctrl+,"),
                  .hint = "Change the settings of this station",
                  .run = [&] { EditSettings(workspace); },
                  .enabled = [&] { return !station.Values().General.SystemLocked; }});
    commands.Add({.id = cmd::Counters,
                  .text = "C&ounters...",
                  .hint = "Set the account, job and user that sheets are charged to",
                  .run = [&] {
                      EditCounters(
                          &workspace, station.Counters(),
                          station.GetOutputs().IsInstalled(records::Destination::Controller));
                  }});
    commands.Add({.id = cmd::ClearConvertedFiles,
                  .text = "&Clear Converted Files...",
                  .icon = "delete",
                  .hint = "Empty the folder of converted drawings",
                  .run = [&] { ClearConvertedFiles(workspace); },
                  .enabled = [&] { return !workspace.IsBusy(); }});
    commands.Add({.id = cmd::OpenFileManager, .text = "&File Manager", .icon = "folder", .run = [] {
                      platform::StartDetached({"xdg-open", {platform::DriveFolder('C')}});
                  }});
}

} // namespace shopfloor::shell
