#include "shopfloor/shell/ui/frame_menus.h"

#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/destinations.h"
#include "uistrings/settings_keys.h"
#include "uistrings/shell.h"

#include <QMenu>

#include <algorithm>

namespace shopfloor::shell {
namespace {

namespace ui = platform::ui;
using records::Destination;
using records::StationRecord;
using ui::MenuItems;
using ui::Separator;
using ui::SubMenu;

QString NumberedLine(int number, QString text)
{
    return QString("&%1 %2").arg(number).arg(text.replace("&", "&&"));
}

ui::MenuItem RecentItems(Workspace& workspace, RecentList list)
{
    return ui::DynamicItems([&workspace, list](QMenu& menu) {
        if (!workspace.CanOpenRecent(list))
            return;
        for (int number = 0;
             const std::string& path : workspace.GetStation().Recent(list).Paths()) {
            ui::AddMenuLine(menu, NumberedLine(++number, ui::ToQt(AbbreviatePath(path))),
                            [&workspace, list, path] { workspace.OpenRecent(list, path); })
                ->setStatusTip(ui::ToQt(path));
        }
    });
}

ui::MenuItem WindowItems(Workspace& workspace)
{
    return ui::DynamicItems([&workspace](QMenu& menu) {
        for (int number = 0; DocumentWindow * document : workspace.Documents()) {
            QAction* line = ui::AddMenuLine(menu, NumberedLine(++number, document->Title()),
                                            [&workspace, window = QPointer(document)] {
                                                if (window)
                                                    workspace.Activate(*window);
                                            });
            line->setCheckable(true);
            line->setChecked(document == workspace.Active());
        }
    });
}

/// The printer list: what a station prints on another one's queue is the active window's command.
ui::MenuItem PrinterListItems(Workspace& workspace)
{
    return ui::DynamicItems([&workspace](QMenu& menu) {
        const Station& station = workspace.GetStation();
        const auto stations = station.Lan()->Stations();
        // Once a print there arrived, the plain print goes to that queue: it is the checked output.
        const PrintValues& print = station.Values().Print;
        const auto remembered = print.DefaultPrinter == static_cast<int>(Destination::LanStation)
                                    ? RememberedStation(print.DefaultNetworkPrinter)
                                    : std::nullopt;
        for (const PrinterListEntry& entry : PrinterList(stations, station.GetOutputs().Installed(),
                                                         station.Lan()->Rivals(stations.size()))) {
            QAction* line =
                ui::AddMenuLine(menu, ui::ToQt(entry.text).replace("&", "&&"),
                                [&workspace, id = entry.command] { workspace.Commands().Run(id); });
            const StationRecord& listed = stations[static_cast<std::size_t>(
                entry.command - PrinterListEntry::FirstCommand - 1)];
            line->setCheckable(true);
            line->setChecked(remembered && QueueKeyOf(listed) == QueueKeyOf(*remembered));
            line->setEnabled(entry.usable && workspace.Commands().IsEnabled(entry.command));
            if (!entry.usable)
                line->setStatusTip("The station has not been heard from for a while");
        }
    });
}

MenuItems FileItems(Workspace& workspace, MenuItems ofDocument)
{
    MenuItems items{cmd::FileNew,    cmd::FileOpen, cmd::FileClose, Separator,    cmd::FileSave,
                    cmd::FileSaveAs, Separator,     cmd::AddFiles,  cmd::AddStamp};
    items.insert(items.end(), ofDocument.begin(), ofDocument.end());
    items.insert(items.end(),
                 {Separator, cmd::QueueNew, cmd::QueueOpen, cmd::QueueOpenIncoming, Separator,
                  cmd::Print, SubMenu("Print &To", DestinationItems(workspace)), cmd::PrintPreview,
                  cmd::PrinterSettings, cmd::PrintSetup, cmd::SendJob, Separator,
                  SubMenu("Recent &Jobs", {RecentItems(workspace, RecentList::Jobs)}),
                  SubMenu("Recent Que&ues", {RecentItems(workspace, RecentList::Queues)}),
                  Separator, cmd::Exit});
    return items;
}

MenuItems SwitchItems(const Station& station)
{
    MenuItems items{cmd::ToggleUnattended, cmd::TogglePreprocess, cmd::ToggleAutoPaperSize,
                    cmd::ToggleAutoRotate, cmd::ToggleIgnoreRcf,  cmd::ToggleInvert};
    if (station.GetOutputs().OffersCommand(cmd::TogglePaper34is30))
        items.emplace_back(cmd::TogglePaper34is30);
    return items;
}

MenuItems FrameDropDown(Workspace& workspace, ui::CommandId button)
{
    const auto recent = [&](RecentList list) { return RecentItems(workspace, list); };
    switch (button) {
    case cmd::AddFiles: return {cmd::FileNew, cmd::OpenJob, Separator, recent(RecentList::Jobs)};
    case cmd::ConvertAll: return {cmd::TogglePreprocess, cmd::ClearConvertedFiles};
    case cmd::Properties: return SwitchItems(workspace.GetStation());
    case cmd::PenSet: return {cmd::PenNew, Separator, recent(RecentList::PenSets)};
    case cmd::AddStamp: return {recent(RecentList::Stamps)};
    case cmd::SendJob: return {recent(RecentList::SendJobs)};
    case cmd::Accounting: return {recent(RecentList::Logs)};
    default: return {};
    }
}

/// Puts the document's lines in front of the frame's.
MenuItems Joined(MenuItems first, const MenuItems& second)
{
    if (!first.empty() && !second.empty())
        first.emplace_back(Separator);
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

std::vector<DocumentBars::Menu> MenuBarOf(Workspace& workspace)
{
    std::vector<DocumentBars::Menu> own;
    if (DocumentWindow* active = workspace.Active())
        own = active->Bars().menus;
    const auto take = [&own](const QString& title) {
        MenuItems items;
        for (const auto& menu : own) {
            if (menu.title == title)
                items = Joined(items, menu.items);
        }
        std::erase_if(own, [&](const auto& menu) { return menu.title == title; });
        return items;
    };

    std::vector<DocumentBars::Menu> bar{{"&File", FileItems(workspace, take("&File"))}};
    if (MenuItems edit = take("&Edit"); !edit.empty())
        bar.push_back({"&Edit", std::move(edit)});
    bar.push_back({"&View", Joined(take("&View"), {cmd::ShowMainToolBar, cmd::ShowDocumentToolBar,
                                                   cmd::ShowInfoBar, cmd::ShowStatusBar, Separator,
                                                   cmd::SaveBars})});
    const MenuItems tools = Joined(
        Joined(take("&Tools"), SwitchItems(workspace.GetStation())),
        {cmd::Scan, cmd::Accounting,
         SubMenu("&Reports", {cmd::WeeklyReport, cmd::CompanyReport, cmd::ProjectReport,
                              cmd::AccountReport, platform::ui::Separator, cmd::CustomQueries}),
         SubMenu("&Work Orders", {cmd::CustomizeOrderForm, cmd::CustomizeDisketteOrderForm}),
         cmd::Counters, cmd::ClearConvertedFiles, cmd::OpenFileManager, Separator, cmd::Lock,
         cmd::Unlock, cmd::SettingsEditor, cmd::Options});
    while (!own.empty()) {
        const ui::Label title = own.front().title;
        bar.push_back({title, take(title)});
    }
    bar.push_back({"&Tools", tools});
    bar.push_back({"&Window", {cmd::Cascade, cmd::TileWindows, Separator, WindowItems(workspace)}});
    bar.push_back({"&Help", {cmd::Help, cmd::HelpUsage, cmd::WebSite, Separator, cmd::About}});
    return bar;
}

std::vector<MainButton> MainButtons(bool webPublishing)
{
    std::vector<MainButton> buttons{
        {cmd::AddFiles, msg::AddFilesButton, "add-files"},
        {cmd::ConvertAll, msg::ConvertButton, "convert"},
        {cmd::Properties, msg::PropertiesButton, "properties"},
        {cmd::ViewDrawing, msg::ChoiceView, "view"},
        {cmd::PenSet, msg::PensButton, "pen"},
        {cmd::AddStamp, msg::StampButton, "stamp"},
        {cmd::SendJob, msg::SendButton, "send"},
        {cmd::Accounting, msg::AccountingButton, "accounting"},
    };
    if (webPublishing)
        buttons.push_back({cmd::Publish, msg::OutputLayeredDocuments, "web", false});
    return buttons;
}

MenuItems DropDownOf(Workspace& workspace, ui::CommandId button)
{
    MenuItems own;
    if (DocumentWindow* active = workspace.Active();
        active && active->Bars().dropDowns.contains(button))
        own = active->Bars().dropDowns.at(button);
    return Joined(own, FrameDropDown(workspace, button));
}

MenuItems DestinationItems(Workspace& workspace)
{
    const Station& station = workspace.GetStation();
    MenuItems items;
    for (const ui::CommandId command :
         {cmd::PrintDirect, cmd::PrintWideFormat, cmd::PrintFinishing, cmd::PrintOlderFinishing,
          cmd::PrintNetworkPlotter, cmd::PrintController, cmd::PrintRasterFile, cmd::PrintHpgl,
          cmd::PrintPostScript, cmd::PrintSystemPrinter, cmd::Publish}) {
        if (station.GetOutputs().OffersCommand(command))
            items.emplace_back(command);
    }
    if (station.Lan())
        items.push_back(PrinterListItems(workspace));
    return Joined(items, {cmd::PrintCurrentOnly});
}

MenuItems BackgroundMenu()
{
    return {cmd::FileNew,  cmd::FileOpen,  cmd::AddFiles, Separator,
            cmd::QueueNew, cmd::QueueOpen, Separator,     cmd::SettingsEditor};
}

} // namespace shopfloor::shell
