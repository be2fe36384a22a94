// The commands of the viewer, beside those that the main frame names.
#pragma once

#include "shopfloor/shell/command_ids.h"

namespace shopfloor::cmd::view {

enum : int {
    ZoomIn = 32794,
    ZoomOut = 32795,
    Zoom50 = 32807,
    Zoom100 = 32812,
    Zoom150 = 32809,
    Zoom200 = 32810,
    Zoom400 = 32811,
    FitPage = 32813,
    FitWidth = 32814,
    FitHeight = 32815,

    ClipWindow = 32823,
    BlankWindow = 32824,
    Margin = 32798,
    MoveDrawing = 32838,
    Pan = 32801,
    ZoomWindow = 32800,
    ScaleToArea = 32915,
    PickPen = 32938,

    TurnPaper = 32796,
    Rotate90 = 32825,
    Rotate180 = 32836,
    Rotate270 = 32797,
    Mirror = 32820,
    RemoveBorder = 32907,
    Centre = 32826,
    AlignRight = 32918,

    Negative = 32821,
    Rasterise = 32874,
    Outlines = 32875,
    PatternedPens = 32937,
    Redraw = 32886,
    Rulers = 32832,
    Inches = 32827,
    Millimetres = 32828,
    Centimetres = 32829,
    Dots = 32830,
    GreyDisplay = 33188,
    QuickDraw = 33102,
    RasterFirst = 33104,
    ShowFold = 33067,

    Previous = 32853,
    Next = 32852,
    ShowJob = 32857,
    CopyView = 32931,
    SaveView = 32946,
};

} // namespace shopfloor::cmd::view
