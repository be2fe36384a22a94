#include "shopfloor/jobs/ui/job_menus.h"

#include "shopfloor/jobs/ui/drawing_files.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_window.h"

#include <QMenu>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;
using ui::MenuItems;
using ui::Separator;
using ui::SubMenu;

using DrawingAction = std::function<void(records::Image&)>;

/// The line acts on whichever drawing is current when it is chosen.
QAction* AddDrawingLine(QMenu& menu, JobWindow& window, const std::string& text,
                        DrawingAction action)
{
    return ui::AddMenuLine(menu, ui::ToQt(text).replace("&", "&&"), [&window, action] {
        if (records::Image* drawing = window.GetJob().Current(); drawing && window.CanChange())
            action(*drawing);
    });
}

ui::MenuItem ChoiceItems(JobWindow& window)
{
    return ui::DynamicItems([&window](QMenu& menu) {
        for (const CellChoice& choice : window.CurrentChoices()) {
            QAction* line = AddDrawingLine(menu, window, choice.text,
                                           [&window, choice](records::Image& drawing) {
                                               window.CommitCellChoice(drawing, choice);
                                           });
            line->setCheckable(choice.isCurrent);
            line->setChecked(choice.isCurrent);
        }
    });
}

ui::MenuItem CopyItems(JobWindow& window, CopyKind kind)
{
    return ui::DynamicItems([&window, kind](QMenu& menu) {
        for (const CopyTarget& target : CopyTargets(window.GetStation(), kind)) {
            AddDrawingLine(menu, window, target.label, [&window, target](records::Image& drawing) {
                CopyDrawingFile(window, drawing, target);
            })->setEnabled(!window.GetJob().IsEmpty());
        }
    });
}

ui::MenuItem CopyMenu(JobWindow& window)
{
    return SubMenu("Copy File &To", {SubMenu("&Drive", {CopyItems(window, CopyKind::Drive)}),
                                     SubMenu("&Queue", {CopyItems(window, CopyKind::Queue)}),
                                     SubMenu("&Port", {CopyItems(window, CopyKind::Port)}),
                                     CopyItems(window, CopyKind::Folder)});
}

} // namespace

shell::DocumentBars JobBars(JobWindow& window)
{
    shell::DocumentBars bars;
    bars.menus = {
        {"&File", {cmd::InsertFiles, cmd::AddFromJob, cmd::AddFromList}},
        {"&Edit",
         {cmd::Undo, cmd::Redo, Separator, cmd::FillColumnAll, cmd::FillColumnForward, Separator,
          cmd::SortByName, Separator, cmd::RenameDrawing, cmd::RemoveDrawing,
          cmd::DeleteDrawingFile}},
        {"&View",
         {cmd::HideColumn, cmd::SimpleColumns, cmd::AllColumns, Separator, cmd::ExpandAll,
          cmd::CollapseAll}},
        {"&Drawing",
         {cmd::ViewDrawing, cmd::ItemProperties, cmd::Properties, cmd::PenSet, cmd::ChoosePenSet,
          cmd::RevertToSource, cmd::ExpandContainer, Separator, cmd::AddMember, cmd::EditLabel,
          cmd::IndentOutdent, cmd::MemberToAll, cmd::MemberToFollowing, Separator, CopyMenu(window),
          cmd::MailDrawing}},
        {"&Job",
         {cmd::ConvertAll, cmd::RefreshDrawings, cmd::CheckDrawings, cmd::ExpandAllContainers,
          Separator, cmd::EditOrderForm, cmd::ViewOrderReceipt, Separator, cmd::OverlayToMarked,
          cmd::RemoveMembers, Separator, cmd::TwoUpStacked, cmd::TwoUpSideBySide}},
        {"&Tools",
         {cmd::ToggleSystemPrinterRaster, cmd::ToggleSystemPrinterFullScale, cmd::SaveSettings}},
    };
    bars.toolBar = {cmd::FileSave,
                    Separator,
                    cmd::Undo,
                    cmd::Redo,
                    Separator,
                    cmd::AddMember,
                    cmd::RemoveDrawing,
                    cmd::SortByName,
                    Separator,
                    cmd::FillColumnAll,
                    cmd::FillColumnForward,
                    Separator,
                    cmd::RefreshDrawings};
    bars.dropDowns[cmd::AddFiles] = {cmd::InsertFiles, cmd::AddFromJob, cmd::AddFromList};
    bars.dropDowns[cmd::ConvertAll] = {cmd::RevertToSource, cmd::RefreshDrawings,
                                       cmd::CheckDrawings};
    bars.dropDowns[cmd::AddStamp] = {cmd::AddMember, cmd::EditLabel, cmd::OverlayToMarked,
                                     cmd::RemoveMembers};
    return bars;
}

MenuItems DrawingMenu(JobWindow& window)
{
    const records::Image& drawing = *window.GetJob().Current();
    MenuItems items;
    if (const auto& scanTitle = JobFeature::Of(window.GetWorkspace()).ScanJobTitle;
        scanTitle && !scanTitle(window).empty())
        items.insert(items.end(), {cmd::PublishDrawing, Separator});
    items.insert(items.end(), {cmd::ViewDrawing, cmd::FormatSettings, cmd::PenSet});
    if (drawing.FileFormat == records::FileFormat::Rzm)
        items.emplace_back(cmd::ExpandContainer);
    items.insert(items.end(), {Separator, cmd::InsertFiles, cmd::AddMember, cmd::IndentOutdent});
    if (drawing.Parent())
        items.insert(items.end(), {cmd::MemberToAll, cmd::MemberToFollowing});
    items.insert(items.end(), {Separator, cmd::PrintCurrentOnly, CopyMenu(window), cmd::MailDrawing,
                               cmd::PublishFileToWebProject, cmd::MailJob, cmd::SendJob,
                               cmd::EditOrderForm, cmd::ViewQueuedOrderReceipt});
    if (const auto& send = JobFeature::Of(window.GetWorkspace()).SendMenu)
        items.push_back(SubMenu("Send Job &To", send(window)));
    items.insert(items.end(),
                 {Separator, cmd::RenameDrawing, cmd::RemoveDrawing, cmd::DeleteDrawingFile});
    return items;
}

MenuItems CellMenu(JobWindow& window)
{
    // The list of sizes is long enough by itself.
    const Column column = window.Grid().CurrentColumn();
    if (column == Column::DrawingSize || column == Column::Paper)
        return {cmd::FormatSettings, Separator, ChoiceItems(window)};
    return {cmd::FillColumnAll, cmd::FillColumnForward, Separator, cmd::FormatSettings,
            Separator,          ChoiceItems(window)};
}

MenuItems EmptySpaceMenu()
{
    return {cmd::AddFiles, cmd::AddStamp, Separator, cmd::NewJob,         cmd::FileOpen,
            cmd::PenNew,   cmd::QueueNew, Separator, cmd::OpenFileManager};
}

MenuItems HeaderMenu(JobWindow& window)
{
    if (window.Grid().CurrentColumn() == Column::Name)
        return {cmd::SortByName, Separator, cmd::ExpandAll, cmd::CollapseAll};
    return {cmd::FillColumnAll, cmd::FillColumnForward, Separator, cmd::HideColumn};
}

MenuItems ColumnMenu()
{
    return {cmd::HideColumn, Separator, cmd::SimpleColumns, cmd::AllColumns};
}

} // namespace shopfloor::jobs
