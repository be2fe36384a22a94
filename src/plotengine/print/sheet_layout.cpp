#include "plotengine/print/sheet_layout.h"

#include "graphics/output/sheet.h"
#include "graphics/rolls/fold_orientation.h"
#include "plotengine/print/engine_messages.h"
#include "uistrings/print_progress.h"

namespace plotengine {
namespace {

using graphics::SheetSize;
using records::Destination;
using records::Image;
using records::PRINTING_SET;

constexpr int WidestPrint = 14400;

int Rescaled(int dots, int from, int to)
{
    constexpr std::int64_t Largest = 1'000'000'000;
    return static_cast<int>(std::clamp(std::int64_t{dots} * to / from, -Largest, Largest));
}

void SetResolution(Image& drawing, int resolution)
{
    drawing.PaperWidth = Rescaled(drawing.PaperWidth, drawing.PaperHorzDPI, resolution);
    drawing.PaperMargin = Rescaled(drawing.PaperMargin, drawing.PaperHorzDPI, resolution);
    drawing.PaperHeight = Rescaled(drawing.PaperHeight, drawing.PaperVertDPI, resolution);
    drawing.PaperHorzDPI = drawing.PaperVertDPI = resolution;
}

void Turn(PlacedSheet& sheet)
{
    graphics::TurnWithMembers(sheet.drawing);
    sheet.size = sheet.size.Turned();
}

/// The drawing keeps its scale, and is aligned on the larger paper.
void StretchPaper(Image& drawing, SheetSize paper)
{
    drawing.Scale = graphics::GetDrawingScale(drawing);
    drawing.PaperWidth = paper.across;
    drawing.PaperHeight = paper.along;
}

bool HasOwnFolding(const PRINTING_SET& set)
{
    return set.Kind != records::SetKind::Print || set.Options.UseJobFoldSettings;
}

} // namespace

PlacedSheet SheetLayout::Place(Image source, const PRINTING_SET& set)
{
    PlacedSheet sheet;
    Image& drawing = sheet.drawing = std::move(source);
    sheet.options = set.Options;
    if (HasOwnFolding(set))
        sheet.options.SetFold(drawing.Fold);
    else
        drawing.Fold = sheet.options.Fold();

    graphics::FillInResolutions(drawing);
    const bool choosesResolution = !Is(DeviceKinds) && set.Options.CalsOutResolution > 0;
    sheet.resolution = choosesResolution ? set.Options.CalsOutResolution : records::BaseDpi;
    SetResolution(drawing, sheet.resolution);
    sheet.size = {drawing.PaperWidth, drawing.PaperHeight};

    if (Is(Destination::Xerox))
        ChooseRoll(sheet, set);
    else if (Is(DeviceKinds))
        PlaceOnPlotter(sheet, set);
    else if (Is(Destination::NetworkPlotter))
        PlaceOnNetworkPlotter(sheet, set);

    const int widest = Rescaled(WidestPrint, records::BaseDpi, sheet.resolution);
    if (!sheet.roll && set.AllowRotation && sheet.size.across > std::max(widest, sheet.size.along))
        Turn(sheet);
    SettlePage(sheet);
    return sheet;
}

void SheetLayout::PlaceOnPlotter(PlacedSheet& sheet, const PRINTING_SET& set)
{
    Image& drawing = sheet.drawing;
    if (Is(Destination::Qyv) && sheet.options.DrawerMode == rolls_.ManualDrawer() &&
        messages_.AskSuppressible(
            {msg::InsertManualSheet, platform::Buttons::OkCancel, platform::Icon::Question},
            set.Unattended) == platform::Answer::Cancel)
        throw SheetStopped(PrintResult::Cancelled);

    if (!set.AllowRotation || drawing.Fold.FolderOptions == 0)
        return ChooseRoll(sheet, set);

    if (!rolls_.RefreshOrClear())
        throw SheetStopped(PrintResult::Cancelled);
    const int widest = rolls_.MaxEndlessWidth(drawing.Media);
    drawing.Scale = graphics::GetDrawingScale(drawing);
    const auto folding =
        graphics::OrientForFolding(drawing, sheet.size, drawing.Fold, {widest, widest});
    StretchPaper(drawing, sheet.size);

    ChooseRoll(sheet, set);
    sheet.size.across = rolls_.Table()[sheet.roll->drawer].Width;
    StretchPaper(drawing, sheet.size);

    sheet.delivery = folding ? folding->delivery : 2;
    if (folding) {
        const bool tooShort = graphics::IsShortSheet(sheet.size);
        sheet.options.FoldMethod = static_cast<int>(tooShort ? graphics::FoldConvention::Afnor
                                                             : folding->folderConvention);
    }
}

void SheetLayout::PlaceOnNetworkPlotter(PlacedSheet& sheet, const PRINTING_SET& set)
{
    const PjlDrawers drawers = PjlDrawerList(ReadPjlDrawerText());
    int drawer = sheet.options.DrawerMode;
    if (drawer == AutomaticPjlDrawer) {
        for (std::size_t i = 0; i < drawers.size(); ++i)
            SetPjlDrawer(rolls_.Table()[i], drawers[i]);
        ChooseRoll(sheet, set);
        drawer = sheet.roll->drawer;
    }
    if (drawer >= 0 && drawer < std::ssize(drawers) && !drawers[drawer].size.empty())
        sheet.pjlDrawer = drawers[drawer];
}

void SheetLayout::ChooseRoll(PlacedSheet& sheet, const PRINTING_SET& set)
{
    // Rolls are measured in 1/400 inch, whatever the output's resolution.
    const SheetSize size{Rescaled(sheet.size.across, sheet.resolution, records::BaseDpi),
                         Rescaled(sheet.size.along, sheet.resolution, records::BaseDpi)};
    rolls_.SetPaper34is30(sheet.options.Paper34is30);
    const graphics::RollChoice choice =
        chooser_.WhichDrawer(sheet.drawing, size,
                             {.forcedDrawer = sheet.options.DrawerMode,
                              .preferUnflagged = sheet.options.UseDropDown,
                              .autoRotate = set.AllowRotation,
                              .turnFolded = !set.NoRotationWhenFolding,
                              .maxWidth = WidestPrint,
                              .ask = [&](const platform::Box& box) {
                                  return messages_.AskSuppressible(box, set.Unattended);
                              }});
    if (choice.outcome != graphics::RollOutcome::Chosen)
        throw SheetStopped(static_cast<PrintResult>(choice.outcome), {}, choice.declined);
    if (choice.size != size)
        Turn(sheet);
    sheet.roll = choice;
}

void SheetLayout::SettlePage(PlacedSheet& sheet) const
{
    sheet.bytesPerLine = Is(DeviceKinds) ? sheet.roll->bytesPerLine
                                         : records::BitmapHead::RowBytesFor(sheet.size.across);
    int length = sheet.size.along;
    if (Is(Destination::Marjel)) {
        // A tray's sheet is one line shorter than its entry says.
        length = std::min(length, rolls_.Table()[sheet.roll->drawer].MaxLength - 1);
        if (sheet.drawing.OwnFinishing != 0) {
            sheet.size = {sheet.bytesPerLine * 8, length};
            StretchPaper(sheet.drawing, sheet.size);
        }
    }
    sheet.pageLength = PageLengthFor(length, sheet.options.MinLength, output_);
}

} // namespace plotengine
