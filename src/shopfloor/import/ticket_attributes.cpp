#include "shopfloor/import/ticket_attributes.h"

#include "plotengine/jdx/jdx_interpreter.h"
#include "records/job_header.h"
#include "records/pen_set.h"
#include "records/printer_options.h"
#include "records/stored_image.h"
#include "shopfloor/settings/global_settings.h"
#include "tickets/pen_table.h"

#include <algorithm>

namespace shopfloor::importing {
namespace {

using Id = tickets::TicketAttribute;
using records::Alignment;
using records::StoredImage;
using tickets::Choice;

constexpr int ManualDrawer = 4;
constexpr int AutomaticDrawer = 5;

enum FoldKind { NotFolded, Folded, Punched, Reinforced, FirstFoldOnly };

int Dots(double millimetres)
{
    return plotengine::JdxLengthToUnits(millimetres, true);
}

int ShortLength(int dots)
{
    return std::clamp<int>(dots, -INT16_MAX, INT16_MAX);
}

/// Sets `target` to what an attribute's code stands for, if the attribute is given.
template <class Value>
void Translate(const TicketCell& cell, Id id, std::initializer_list<Value> meanings, Value& target)
{
    if (const int code = cell[id].Int(); cell.Has(id) && code >= 0 && code < std::ssize(meanings))
        target = meanings.begin()[code];
}

void ApplyRotation(const TicketCell& cell, Id id, StoredImage& drawing)
{
    // Plot-control files have the same codes, but for the half turn.
    constexpr int HalfTurn = 2;
    if (const int code = cell[id].Int(); cell.Has(id))
        plotengine::ApplyJdxRotation(drawing, code == HalfTurn ? 180 : code);
}

bool IsDetailedStamp(const TicketCell& cell, tickets::StampKind kind)
{
    return cell[Id::Stamp].As<Choice>() == Choice::Detailed &&
           cell[Id::StampKind].As<tickets::StampKind>() == kind;
}

void ApplyPrinterStamp(const TicketCell& cell, records::PrinterOptions& options)
{
    using tickets::StampPosition;
    constexpr int LightestGrey = 3;
    constexpr int AtTheBottom = 2;
    if (cell.Has(Id::Stamp))
        options.EnableStamping = cell[Id::Stamp].IsOn();
    if (!IsDetailedStamp(cell, tickets::StampKind::Number))
        return;
    const int shade = cell[Id::StampShade].Int();
    const auto position = cell[Id::StampPosition].As<StampPosition>();
    options.StampNumber = cell[Id::StampNumber].Int();
    options.StampGreyScale = shade <= LightestGrey ? shade : 0;
    options.StampPosition =
        position == StampPosition::Middle || position == StampPosition::Bottom ? AtTheBottom : 0;
    options.FontSize = cell[Id::StampSize].As<tickets::StampSize>() == tickets::StampSize::Large;
}

void ApplyShiftAndZoom(const TicketCell& cell, StoredImage& drawing)
{
    using enum Alignment;
    if (cell[Id::ShiftToCorner].IsOn())
        Translate(cell, Id::ShiftCorner, {TopLeft, TopRight, Centre, BottomLeft, BottomRight},
                  drawing.Alignment);
    if (cell[Id::ShiftByOffsets].IsOn()) {
        drawing.Alignment = None;
        drawing.XOffset = cell.Length(Id::ShiftSecond).value_or(0);
        drawing.YOffset = cell.Length(Id::ShiftFirst).value_or(0);
    }
    if (cell[Id::ZoomAutomatic].IsOn())
        drawing.Scale = 0;
    else if (cell.Has(Id::ZoomSecond))
        drawing.Scale = cell[Id::ZoomSecond].Double() / 100;
}

void ApplyPaper(const TicketCell& cell, StoredImage& drawing)
{
    using records::Media;
    Translate(cell, Id::MediaType, {Media::Bond, Media::Vellum, Media::Film}, drawing.Media);
    if (cell[Id::SizeAutomatic].IsOn())
        drawing.PaperRule = records::PaperRule::NearestStandard;
    else if (cell.Has(Id::OutputSize))
        plotengine::SelectJdxMediaSize(cell[Id::OutputSize].Int(), drawing);
    if (cell[Id::CutMethod].As<tickets::CutMethod>() == tickets::CutMethod::FixedLength)
        drawing.PaperHeight = cell.Length(Id::CutLength).value_or(drawing.PaperHeight);
    if (cell.Has(Id::MediaFeed)) {
        const auto feed = cell[Id::MediaFeed];
        drawing.RollFit = feed.IsOn() ? feed.As<records::RollFit>() : records::RollFit::Exact;
    }
}

/// A strip that is added counts before one that is removed.
void ApplyStrip(const TicketCell& cell, Id added, Id removed, int& strip)
{
    if (const auto length = cell.Length(added))
        strip = ShortLength(*length);
    else if (cell.Has(removed))
        strip = ShortLength(-*cell.Length(removed));
}

void ApplyFold(const TicketCell& cell, records::FoldSettings& fold)
{
    if (!cell.Has(Id::Fold))
        return;
    fold.FolderOptions = !cell[Id::Fold].IsOn()           ? NotFolded
                         : cell[Id::FirstFoldOnly].IsOn() ? FirstFoldOnly
                         : cell[Id::Reinforce].IsOn()     ? Reinforced
                         : cell[Id::Punch].IsOn()         ? Punched
                                                          : Folded;
    if (cell[Id::FoldChoice].As<Choice>() != Choice::Detailed)
        return;
    // The folder numbers its methods in another order.
    Translate(cell, Id::FoldMethod, {2, 0, 1}, fold.FoldMethod);
    fold.FoldOrientation = cell[Id::FoldPortrait].IsOn();
    fold.FoldHeight = cell.Length(Id::FoldLength).value_or(fold.FoldHeight);
    fold.FoldWidth = cell.Length(Id::FoldWidth).value_or(fold.FoldWidth);
    fold.FoldBinding = cell.Length(Id::FoldEdge).value_or(fold.FoldBinding);
}

void ApplyTextSettings(const TicketCell& cell, StoredImage& drawing, InputValues& input)
{
    constexpr int LargestFont = 999;
    drawing.XOffset = cell.Length(Id::TextTopMargin).value_or(drawing.XOffset);
    drawing.YOffset = cell.Length(Id::TextLeftMargin).value_or(drawing.YOffset);
    if (cell.Has(Id::TextFontSize))
        input.Ascii.FontSize = std::clamp(cell[Id::TextFontSize].Int(), 1, LargestFont);
    input.Ascii.CharacterRotation = cell[Id::TextLandscape].IsOn() ? 90 : 0;
    ApplyAsciiSettings(input);
}

} // namespace

tickets::AttributeValue TicketCell::operator[](Id id) const
{
    return RangeOf(id) == tickets::AttributeRange::Block
               ? ticket_.GetBlockValue(entry_, 0, id)
               : ticket_.GetOutputAttribute(entry_, output_, id);
}

std::optional<int> TicketCell::Length(Id id) const
{
    return Has(id) ? std::optional(Dots((*this)[id].Double())) : std::nullopt;
}

void ApplyTicketJobAttributes(const tickets::CJobTicket& ticket, records::JobHeader& header,
                              records::PrinterOptions& options)
{
    const auto text = [&](Id id) { return ticket.GetTicketValue(id).Text(); };
    header.Contact = text(Id::UserName);
    header.Company = header.AccountNumber = text(Id::Account);
    header.Project = text(Id::JobName);
    header.AdditionalInstructions = text(Id::JobDistribution) + text(Id::Notes);

    if (const auto copies = ticket.GetTicketValue(Id::JobCopies); copies.IsSet())
        options.Sets = copies.Int();
    options.Sets = std::max(options.Sets, 1);
    header.AdditionalSetCount = options.Sets - 1;
    if (const auto collate = ticket.GetTicketValue(Id::JobCollate); collate.IsSet())
        options.DigitalCollation = collate.IsOn();
}

void ApplyTicketOutputAttributes(const TicketCell& cell, StoredImage& drawing,
                                 records::PrinterOptions& options)
{
    drawing.Copies = std::max(cell[Id::Copies].Int(), 1);
    ApplyPrinterStamp(cell, options);
    ApplyShiftAndZoom(cell, drawing);
    ApplyPaper(cell, drawing);
    ApplyFold(cell, drawing.Fold);
    if (cell.Has(Id::ManualFeed))
        options.DrawerMode = cell[Id::ManualFeed].IsOn() ? ManualDrawer : AutomaticDrawer;
}

void ApplyTicketBlockAttributes(const TicketCell& cell, StoredImage& drawing, InputValues& input)
{
    ApplyStrip(cell, Id::AddLeadingStrip, Id::RemoveLeadingStrip, drawing.LeadingStrip);
    ApplyStrip(cell, Id::AddTrailingStrip, Id::RemoveTrailingStrip, drawing.TrailingStrip);
    ApplyRotation(cell, Id::Rotation, drawing);
    if (cell[Id::Rotate180].IsOn())
        drawing.Rotate180 = !drawing.Rotate180;
    if (cell.Has(Id::Mirror))
        drawing.Mirror = cell[Id::Mirror].Int();
    if (cell[Id::Emulation].Int() == tickets::AsciiEmulation)
        ApplyTextSettings(cell, drawing, input);
}

bool HasTextSheet(const TicketCell& cell)
{
    return IsDetailedStamp(cell, tickets::StampKind::Text) && cell.Has(Id::StampText);
}

void PlaceTextSheet(const TicketCell& cell, StoredImage& sheet)
{
    using enum Alignment;
    ApplyRotation(cell, Id::StampRotation, sheet);
    Translate(cell, Id::StampPosition,
              {Top, Centre, Bottom, TopLeft, TopRight, Left, Right, BottomLeft, BottomRight},
              sheet.Alignment);
}

void ApplyTicketPens(std::string_view penTable, records::PenSetRecord& set)
{
    constexpr int LastPen = records::PenSetRecord::MaxPens - 1;
    for (const tickets::PenRange& range : tickets::ParsePenTable(penTable)) {
        const int last = std::clamp(range.last, 0, LastPen);
        for (int pen = std::clamp(range.first, 0, LastPen); pen <= last; ++pen) {
            set.Pens[pen].Width = std::max(ShortLength(Dots(range.width)), 0);
            set.Pens[pen].Pattern = plotengine::JdxPatternIndex(range.pattern);
        }
    }
}

} // namespace shopfloor::importing
