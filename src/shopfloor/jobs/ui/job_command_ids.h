// The commands of the job window, beside those that the main frame names (shell/command_ids.h).
#pragma once

#include "shopfloor/shell/command_ids.h"

namespace shopfloor::cmd {

enum : int {
    // Drawings.
    AddMember = 32841,
    AddFromJob = 32843,
    AddFromList = 2003,
    InsertFiles = 32877,
    RemoveDrawing = 32876,
    DeleteDrawingFile = 70001,
    RenameDrawing = 32943,
    IndentOutdent = 32865,
    MemberToAll = 32859,
    MemberToFollowing = 32860,
    OverlayToMarked = 33066,
    RemoveMembers = 32913,
    SortByName = 70002,
    ChoosePenSet = 33016,
    RevertToSource = 32884,
    RefreshDrawings = 33002,
    MailDrawing = 33071,
    /// Offered by the web project: stores the current drawing's file there.
    PublishFileToWebProject = 33172,
    TwoUpStacked = 32949,
    TwoUpSideBySide = 32950,
    NewJob = 32922,
    /// In a scan job: tells the engine the current drawing's file.
    PublishDrawing = 33205,

    // The grid.
    FillColumnAll = 32845,
    FillColumnForward = 31778,
    HideColumn = 32847,
    SimpleColumns = 32849,
    AllColumns = 32851,
    CollapseAll = 32855,
    ExpandAll = 32856,

    // Settings.
    SaveSettings = 32900,
    ToggleSystemPrinterRaster = 32928,
    ToggleSystemPrinterFullScale = 32930,

    // The job's menus have a place for these. They show once a feature adds them to the window.
    ItemProperties = 32786,
    LayoutPaperSize = 32818,   ///< the layout on its page of the paper's size
    LayoutDrawingSize = 32822, ///< the layout on its page of the drawing's size
    FormatSettings = 32846,
    CheckDrawings = 32925,
    EditLabel = 62704,
    ExpandAllContainers = 33188,
    ExpandContainer = 33189,

    // The job's work order.
    EditOrderForm = 33180,
    ViewOrderReceipt = 33063,
    ViewQueuedOrderReceipt = 33164,
    MailJob = 33073,
};

} // namespace shopfloor::cmd
