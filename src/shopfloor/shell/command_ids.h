// The commands that the main frame's menus and toolbars name. Whichever window or feature can do
// one adds it to its command table; until then it is not shown. A command that only one kind of
// window knows is numbered beside that window.
#pragma once

namespace shopfloor::cmd {

enum : int {
    // Documents.
    FileNew = 57600,
    FileOpen = 57601,
    FileClose = 57602,
    FileSave = 57603,
    FileSaveAs = 57604,
    PrintSetup = 57606,
    Print = 57607,
    PrintPreview = 57609,
    Exit = 57665,
    OpenJob = 33000,
    QueueNew = 32869,
    QueueOpen = 32885,
    QueueOpenIncoming = 32933,
    PenNew = 32868,

    // Editing.
    Copy = 57634,
    Cut = 57635,
    Paste = 57637,
    SelectAll = 57642,
    Undo = 57643,
    Redo = 57644,

    // The main toolbar.
    AddFiles = 32840,
    ConvertAll = 32883,
    Properties = 32785,
    ViewDrawing = 32792,
    PenSet = 32791,
    AddStamp = 32863,
    SendJob = 32864,
    Scan = 33039,
    Accounting = 33059,
    WeeklyReport = 33150,
    CompanyReport = 33151,
    ProjectReport = 33152,
    AccountReport = 33153,
    CustomQueries = 33145,
    CustomizeOrderForm = 33155,
    CustomizeDisketteOrderForm = 33158,
    Publish = 33125,

    // Printing.
    PrinterSettings = 32788,
    PrintCurrentOnly = 32893,
    PrintDirect = 32892,
    PrintWideFormat = 32932,
    PrintFinishing = 32948,
    PrintOlderFinishing = 33075,
    PrintNetworkPlotter = 33179,
    PrintRasterFile = 32941,
    PrintHpgl = 33072,
    PrintPostScript = 33074,
    PrintController = 33077,
    PrintSystemPrinter = 32911,

    // Switches.
    TogglePaper34is30 = 32910,
    TogglePreprocess = 32899,
    ToggleUnattended = 32898,
    ToggleInvert = 32921,
    ToggleAutoPaperSize = 32940,
    ToggleAutoRotate = 33062,
    ToggleIgnoreRcf = 33118,

    // The station.
    Options = 33061,
    SettingsEditor = 33144,
    Counters = 33070,
    Lock = 33114,
    Unlock = 33113,
    ClearConvertedFiles = 32927,
    OpenFileManager = 32920,

    // Bars and windows.
    SaveBars = 32914,
    ShowMainToolBar = 59409,
    ShowDocumentToolBar = 32961,
    ShowStatusBar = 59401,
    ShowInfoBar = 59418,
    Cascade = 57650,
    TileWindows = 57651,

    // Help.
    Help = 57670,
    HelpUsage = 57668,
    WebSite = 33166,
    About = 57664,
};

} // namespace shopfloor::cmd
