#include "shopfloor/render/ui/viewer_window.h"

#include "platform/ui/file_prompts.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/render/ui/viewer_command_ids.h"
#include "shopfloor/render/view_edits.h"
#include "shopfloor/shell/station.h"
#include "uistrings/viewer.h"

namespace shopfloor::render {
namespace {

namespace ui = platform::ui;
namespace id = cmd::view;
using records::Alignment;
using records::Image;
using records::Units;

constexpr int DefaultBorder = 40;

/// The packet that the sheet is folded to, in the corner that ends up on top.
QRect FoldedPacket(const Image& drawing)
{
    constexpr int TitleAtTopLeft = 1;
    QSize size(drawing.Fold.FoldWidth, drawing.Fold.FoldHeight);
    if (drawing.PaperHeight > drawing.PaperWidth)
        size.transpose();
    QRect packet({}, size * drawing.PaperHorzDPI / records::BaseDpi);
    if (drawing.Fold.FoldMethod != TitleAtTopLeft)
        packet.moveBottomRight({drawing.PaperWidth, drawing.PaperHeight});
    return packet;
}

} // namespace

void CViewFrame::AddViewCommands()
{
    ui::CommandTable& table = Commands();
    const auto isOpen = [this] { return item_ != nullptr; };
    const auto isVector = [this] {
        return item_ && Shown()->FileFormat == records::FileFormat::VectorCode;
    };

    table.Add({id::ZoomIn, "Zoom &In", "zoom-in", QKeySequence::ZoomIn, "Double the zoom",
               [this] { view_->ZoomBy(2); }});
    table.Add({id::ZoomOut, "Zoom &Out", "zoom-out", QKeySequence::ZoomOut, "Halve the zoom",
               [this] { view_->ZoomBy(0.5); }});
    for (const auto& [command, percent] : {std::pair{id::Zoom50, 50},
                                           {id::Zoom100, 100},
                                           {id::Zoom150, 150},
                                           {id::Zoom200, 200},
                                           {id::Zoom400, 400}})
        table.Add({.id = command,
                   .text = QString("%1%").arg(percent),
                   .run = [this, zoom = percent / 100.0] { view_->SetZoom(zoom); }});
    const auto fit = [this](Viewport::Fit how) { return [this, how] { view_->ZoomToFit(how); }; };
    table.Add({id::FitPage, "Fit &Page", "zoom-fit", QKeySequence("Ctrl+0"), "Show the whole sheet",
               fit(Viewport::Fit::Page)});
    table.Add({.id = id::FitWidth, .text = "Fit &Width", .run = fit(Viewport::Fit::Width)});
    table.Add({.id = id::FitHeight, .text = "Fit &Height", .run = fit(Viewport::Fit::Height)});
    table.Add({.id = id::Rulers,
               .text = "&Rulers",
               .icon = "ruler",
               .run = [this] { view_->ShowRulers(!view_->HasRulers()); },
               .checked = [this] { return view_->HasRulers(); }});
    table.Add({id::Redraw, "Re&draw", "refresh", QKeySequence::Refresh,
               "Read the drawing and its pens again",
               [this] {
                   LetGoOfDrawing();
                   Convert(*item_);
                   TakeSettings();
               },
               isOpen});

    const auto addDisplaySwitch = [&](int command, const char* text, const char* hint,
                                      bool DisplayOptions::*option) {
        const auto toggle = [this, option] {
            DisplayOptions options = view_->Options();
            options.*option = !(options.*option);
            if (option == &DisplayOptions::rasterise)
                Shown()->ScreenedLines = false;
            view_->SetOptions(std::move(options));
        };
        table.Add({command, text, "", {}, hint, toggle, isVector, [this, option] {
                       return view_->Options().*option;
                   }});
    };
    addDisplaySwitch(id::Rasterise, "As Prin&ted",
                     "Show lines with the widths and screens that they print with",
                     &DisplayOptions::rasterise);
    addDisplaySwitch(id::Outlines, "Polygon Out&lines", "Show filled areas as their outlines",
                     &DisplayOptions::outlines);

    const auto addSetting = [&](int command, const char* text, const char* hint, const char* key,
                                bool ViewerValues::*value) {
        const auto isOn = [this, value] { return GetStation().Values().Viewer.*value; };
        const auto toggle = [=, this] {
            GetStation().Tree().SetSettingBool(key, GetStation().Values().Viewer.*value = !isOn());
            GetStation().Config().Keep();
            TakeSettings();
        };
        table.Add({command, text, "", {}, hint, toggle, isOpen, isOn});
    };
    addSetting(id::GreyDisplay, "&Grey Display", "Smooth the picture with shades of grey",
               "VIEWER/GRAYSCALEVIEWER", &ViewerValues::GrayscaleViewer);
    addSetting(id::QuickDraw, "&Quick Scrolling", "Draw again only when scrolling rests",
               "VIEWER/QUICKDRAW", &ViewerValues::QuickDraw);
    addSetting(id::RasterFirst, "Open &as Printed", "Start new viewers with lines as they print",
               "VIEWER/RASTERFIRST", &ViewerValues::RasterFirst);

    table.Add({id::ShowFold,
               "Show &Folded Packet",
               "fold",
               {},
               "Flash the part of the sheet that shows when it is folded",
               [this] { view_->Flash(FoldedPacket(*Shown())); },
               [this] { return item_ && Shown()->Fold.FolderOptions != 0; }});
    table.Add({id::CopyView, "&Copy View", "copy", QKeySequence::Copy,
               "Put what the window shows on the clipboard", [this] { CopyToClipboard(); },
               isOpen});
    table.Add({id::SaveView,
               "Save View as &Metafile...",
               "export",
               {},
               "Write what the window shows to a file",
               [this] {
                   const auto path = ui::PromptSaveFile(
                       this,
                       {msg::SaveViewTitle, "Enhanced Win Meta File (*.emf)|*.emf||", "", "emf"});
                   if (path && item_)
                       SaveMetafile(*path);
               },
               isOpen});
}

void CViewFrame::AddLayoutCommands()
{
    ui::CommandTable& table = Commands();
    const auto canChange = [this] { return CanChangeLayout(); };

    // Choosing a mode again ends it, and takes back what it has set.
    const auto addMode = [&](ui::Command command, MouseMode mode,
                             bool records::StoredImage::*flag = nullptr) {
        const auto isSet = [this, flag] { return flag && item_ && Shown()->*flag; };
        command.checked = [=, this] { return view_->Mode() == mode || isSet(); };
        command.run = [=, this, wasOn = command.checked] {
            view_->SetMode(wasOn() ? MouseMode::None : mode);
            if (isSet())
                Edit(ChangeFields([flag](Image& drawing) { drawing.*flag = false; }));
        };
        // These look, or edit the pen set, and leave the drawing alone.
        if (mode != MouseMode::Pan && mode != MouseMode::Zoom && mode != MouseMode::Point)
            command.enabled = canChange;
        table.Add(std::move(command));
    };
    addMode({id::ZoomWindow,
             "&Zoom to Area",
             "zoom-window",
             {},
             "Drag round an area to zoom in on it; the right button zooms out"},
            MouseMode::Zoom);
    addMode({id::Pan, "&Pan", "pan", {}, "Drag to scroll"}, MouseMode::Pan);
    addMode({id::MoveDrawing,
             "Mo&ve on Paper",
             "align",
             {},
             "Drag the drawing to its place on the paper"},
            MouseMode::MoveDrawing);
    addMode({id::ScaleToArea,
             "&Scale Area to Paper",
             "paper",
             {},
             "Drag round the area that is to fill the paper; click for scale 1"},
            MouseMode::ScaleToArea);
    addMode({id::PickPen,
             "Edit a &Pen",
             "",
             {},
             "Click a line to edit its pen in the drawing's pen set"},
            MouseMode::Point);
    addMode({id::ClipWindow, "&Clip to Window", "clip", {}, "Print only what lies in an area"},
            MouseMode::ClipWindow, &Image::WindowFlag);
    addMode({id::BlankWindow, "&Blank Out Window", "remove", {}, "Leave an area white"},
            MouseMode::BlankWindow, &Image::WhiteOutFlag);
    addMode({id::Margin, "&Left Margin", "", {}, "Keep a strip at the left edge free"},
            MouseMode::Margin, &Image::PaperMarginFlag);

    // A switch: `set` is told the state that the drawing is to have.
    const auto addSwitch = [&](ui::Command command, std::function<bool(const Image&)> isOn,
                               std::function<void(Image&, bool)> set) {
        command.checked = [this, isOn] { return item_ && isOn(*Shown()); };
        command.run = [=, this] {
            Edit(ChangeFields([&](Image& drawing) { set(drawing, !isOn(drawing)); }));
        };
        command.enabled = canChange;
        table.Add(std::move(command));
    };
    for (const auto& [command, degrees] :
         {std::pair{id::Rotate90, 90}, {id::Rotate180, 180}, {id::Rotate270, 270}}) {
        addSwitch(
            {command, QString("Rotate &%1°").arg(degrees), degrees == 90 ? "rotate" : ""},
            [turn = degrees](const Image& drawing) { return drawing.Rotation() == turn; },
            [turn = degrees](Image& drawing, bool on) { drawing.SetRotation(on ? turn : 0); });
    }
    addSwitch({id::Mirror, "&Mirror", "mirror"}, &Image::Mirror,
              [](Image& drawing, bool on) { drawing.Mirror = on; });
    addSwitch({id::Negative, "&Negative"}, &Image::Negative,
              [](Image& drawing, bool on) { drawing.Negative = on; });
    addSwitch({id::RemoveBorder, "Remove Bor&der", "border"}, &Image::BorderRemoval,
              [](Image& drawing, bool on) {
                  drawing.BorderRemoval = on;
                  drawing.BorderSize = drawing.BorderSize != 0 ? drawing.BorderSize : DefaultBorder;
              });
    addSwitch({id::PatternedPens, "Pen &Widths and Patterns"}, &Image::ScreenedLines,
              [this](Image& drawing, bool on) {
                  drawing.ScreenedLines = on;
                  DisplayOptions options = view_->Options();
                  options.rasterise = false;
                  view_->SetOptions(std::move(options));
              });
    for (const auto& [command, text, place] :
         {std::tuple{id::Centre, "C&entre", Alignment::Centre},
          {id::AlignRight, "Centre at &Right Edge", Alignment::RightCentre}}) {
        addSwitch(
            {command, text},
            [where = place](const Image& drawing) { return HasAny(drawing.Alignment, where); },
            [where = place](Image& drawing, bool on) {
                drawing.Alignment = on ? where : Alignment::None;
                drawing.XOffset = drawing.YOffset = 0;
            });
    }
    for (const auto& [command, text, units] :
         {std::tuple{id::Inches, "&Inches", Units::Inches},
          {id::Millimetres, "&Millimetres", Units::Millimetres},
          {id::Centimetres, "&Centimetres", Units::Centimetres},
          {id::Dots, "&Dots", Units::Dots}}) {
        addSwitch(
            {command, text}, [unit = units](const Image& drawing) { return drawing.Units == unit; },
            [unit = units](Image& drawing, bool) { drawing.Units = unit; });
    }

    const auto turnPaper = [this] {
        const ChangeFields turn([](Image& drawing) {
            std::swap(drawing.PaperWidth, drawing.PaperHeight);
            drawing.AutoRotate = records::Orientation::Fixed;
        });
        if (item_->Parent())
            job_->Apply(*item_->Parent(), turn);
        Edit(turn);
    };
    table.Add({id::TurnPaper,
               "&Turn Paper",
               "",
               {},
               "Exchange the paper's width and height",
               turnPaper,
               canChange});
}

void CViewFrame::AddJobCommands()
{
    ui::CommandTable& table = Commands();
    const auto isFree = [this] { return item_ && jobWindow_->CanChange(); };
    table.Add({id::Previous, "Pre&vious Drawing", "previous", QKeySequence::Back, "",
               [this] { Step(false); }, isFree});
    table.Add({id::Next, "Ne&xt Drawing", "next", QKeySequence::Forward, "", [this] { Step(true); },
               isFree});
    table.Add({id::ShowJob, "Show &Job", "job", {}, "Go to this drawing in its job", [this] {
                   ShowJob();
               }});

    const int forwards[] = {cmd::FileSave,
                            cmd::Undo,
                            cmd::Redo,
                            cmd::Properties,
                            cmd::ItemProperties,
                            cmd::LayoutPaperSize,
                            cmd::LayoutDrawingSize,
                            cmd::PrintOlderFinishing,
                            cmd::Print,
                            cmd::PrintPreview,
                            cmd::PrintCurrentOnly,
                            cmd::PrintDirect,
                            cmd::PrintWideFormat,
                            cmd::PrintFinishing,
                            cmd::PrintNetworkPlotter,
                            cmd::PrintRasterFile,
                            cmd::PrintHpgl,
                            cmd::PrintPostScript,
                            cmd::PrintController,
                            cmd::PrintSystemPrinter};
    for (const int forwarded : forwards) {
        const ui::Command* original = jobWindow_->Commands().Find(forwarded);
        if (!original)
            continue;
        ui::Command command = *original;
        command.enabled = [this, own = original->enabled] { return item_ && (!own || own()); };
        command.checked = {};
        command.run = [this, own = original->run] {
            job_->SetCurrent(*item_);
            own();
        };
        table.Add(std::move(command));
    }
}

void CViewFrame::FillBars()
{
    using ui::Separator;
    const ui::MenuItems zooms = {id::ZoomIn,   id::ZoomOut,   Separator,   id::FitPage,
                                 id::FitWidth, id::FitHeight, Separator,   id::Zoom50,
                                 id::Zoom100,  id::Zoom150,   id::Zoom200, id::Zoom400};
    ui::MenuItems layout = {id::Rotate90,    id::Rotate180,   id::Rotate270,    id::Mirror,
                            id::TurnPaper,   Separator,       id::Centre,       id::AlignRight,
                            id::MoveDrawing, id::ScaleToArea, Separator,        id::ClipWindow,
                            id::BlankWindow, id::Margin,      id::RemoveBorder, Separator,
                            id::ShowFold};
    layout.insert(layout.end(), {Separator, cmd::LayoutPaperSize, cmd::LayoutDrawingSize});
    const ui::MenuItems display = {id::Rasterise, id::PatternedPens, id::Outlines,
                                   id::Negative,  Separator,         id::GreyDisplay,
                                   id::QuickDraw, id::RasterFirst};
    Bars().menus = {
        {"&File", {id::SaveView}},
        {"&Edit", {cmd::Undo, cmd::Redo, Separator, id::CopyView}},
        {"&Layout", layout},
        {"&View",
         {ui::SubMenu("Z&oom", zooms), id::ZoomWindow, id::Pan, id::PickPen, Separator,
          ui::SubMenu("D&isplay", display),
          ui::SubMenu("&Units", {id::Inches, id::Millimetres, id::Centimetres, id::Dots}),
          id::Rulers, id::Redraw, Separator, id::Previous, id::Next, id::ShowJob}},
    };
    Bars().toolBar = {id::Previous, id::Next,        Separator,      id::ZoomIn,      id::ZoomOut,
                      id::FitPage,  id::ZoomWindow,  id::Pan,        Separator,       id::Rotate90,
                      id::Mirror,   id::MoveDrawing, id::ClipWindow, id::RemoveBorder};

    const ui::MenuItems popup = {id::ZoomWindow,
                                 id::Pan,
                                 ui::SubMenu("Z&oom", zooms),
                                 ui::SubMenu("&Layout", layout),
                                 ui::SubMenu("D&isplay", display),
                                 Separator,
                                 id::CopyView,
                                 cmd::PrintCurrentOnly,
                                 id::ShowJob};
    connect(view_, &CViewView::MenuWanted, this,
            [this, popup](QPoint position) { Commands().Popup(popup, position, this); });
}

} // namespace shopfloor::render
