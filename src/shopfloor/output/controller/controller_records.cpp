#include "shopfloor/output/controller/controller_records.h"

#include "basekit/basekit.h"
#include "controllerlink/job_codes.h"
#include "shopfloor/output/run_context.h"
#include "shopfloor/shell/station.h"

namespace shopfloor::output {
namespace {

using controllerlink::PunchEdge;
using controllerlink::ReinforceEdge;
using controllerlink::SetsOff;
using records::Alignment;
using records::PrinterOptions;

// `PrinterOptions::Staple`.
constexpr int EdgeMask = 0xF;

enum FolderOption { NotFolded, Folded, Punched, Reinforced, FirstFoldOnly };
enum Deposit { FirstFold = 1, Flat = 2, Stacker = 3, SecondStacker = 4, Belt1 = 60, Belt2 = 61 };

constexpr int LongestTrailingStrip = 15700;
constexpr std::size_t LongestIdentifier = 40;
constexpr int WidestPaper = 14400;

int Thousandths(int dots)
{
    return static_cast<int>(std::int64_t{dots} * 1000 / records::BaseDpi);
}

int Lookup(std::initializer_list<std::pair<int, int>> table, int key, int otherwise)
{
    const auto found = std::ranges::find(table, key, &std::pair<int, int>::first);
    return found == table.end() ? otherwise : found->second;
}

int DepositOf(const records::StoredImage& drawing, const FinishingDefaults& defaults)
{
    const int option = drawing.Fold.FolderOptions;
    if (option == FirstFoldOnly)
        return FirstFold;
    if (drawing.PlotControlFlag) {
        return Lookup(
            {{NotFolded, Stacker}, {Folded, Belt1}, {Punched, Belt2}, {Reinforced, SecondStacker}},
            option, Flat);
    }

    const bool folded = option >= Folded && option <= Reinforced;
    if (defaults.deliveries == PrintRequest::NoFoldDefaults) {
        const int unchosen = option == Punched && defaults.foldChoice == 0 ? Belt1 : Stacker;
        return folded ? Lookup({{1, Belt1}, {2, Belt2}, {3, SecondStacker}}, defaults.foldChoice,
                               unchosen)
                      : Flat;
    }
    const int forFlat = static_cast<int>(defaults.deliveries >> 16);
    const int forFolded = static_cast<int>(defaults.deliveries & 0xFFFF);
    if (!folded)
        return forFlat != 0 ? forFlat : Flat;
    const int deposit = forFolded != 0 ? forFolded : Stacker;
    return deposit == Stacker && option == Punched ? SecondStacker : deposit;
}

void TakeOwnFold(records::FILE_ENTRY_STRUCT& entry, const records::StoredImage& drawing,
                 const FinishingDefaults& defaults)
{
    const records::FoldSettings& fold = drawing.Fold;
    entry.FoldOn = fold.FolderOptions;
    entry.FoldMethod = fold.FoldMethod;
    entry.FoldOrientation = fold.FoldOrientation;
    entry.FoldEdge = Thousandths(fold.FoldBinding);
    entry.FoldWidth = Thousandths(fold.FoldWidth);
    entry.FoldLength = Thousandths(fold.FoldHeight);
    entry.FoldEdgeGiven = fold.FolderOptions == Punched || fold.FoldBinding != 0;
    entry.PacketSizeGiven = true;
    entry.Deposit = DepositOf(drawing, defaults);
    entry.Punch = fold.FolderOptions == Punched;
    entry.Reinforce = fold.FolderOptions == Reinforced;
}

void TakeJobFold(records::FILE_ENTRY_STRUCT& entry, const PrinterOptions& options)
{
    entry.FoldOn = options.FolderOptions;
    entry.FoldMethod = options.FoldMethod;
    entry.FoldOrientation = options.FoldOrientation;
    entry.FoldEdge = options.FoldBinding;
    entry.FoldWidth = options.FoldWidth;
    entry.FoldLength = options.FoldHeight;
    entry.FoldEdgeGiven = options.AllLinesOnePixel;
    entry.PacketSizeGiven = options.DuplexMode;
    entry.Deposit = options.DepositDrawing;
    entry.Punch = (options.Staple & EdgeMask) == PunchEdge;
    entry.Reinforce = (options.Staple & EdgeMask) == ReinforceEdge;
}

int ShiftCodeOf(Alignment alignment)
{
    using enum Alignment;
    return Lookup({{Bits(Centre), 1},
                   {Bits(RightCentre), 1},
                   {Bits(Top), 3},
                   {Bits(Bottom), 4},
                   {Bits(Left), 5},
                   {Bits(Right), 6},
                   {Bits(TopLeft), 7},
                   {Bits(TopRight), 8},
                   {Bits(BottomRight), 10}},
                  Bits(alignment), 9);
}

} // namespace

records::ControllerPrintHeader WriteSharedPrintHeader(RunContext& run, int files, int sets,
                                                      int mostCopies)
{
    const PrinterOptions& options = run.Options();
    shell::Station& station = run.GetStation();
    records::ControllerPrintHeader header;
    header.FeedRule = options.AvailableRollFitting;
    header.MediaSource = options.WhichRoll;
    header.CutMethod = options.SendAsRtl ? -1 : options.ISO9000YOffset;
    header.CutLength = options.BinMethod * 0.01 + options.ISO9000XOffset;
    header.Collate = options.DigitalCollation;
    header.ReverseCollate = options.ReverseCollation;
    header.LeadingStripOn = options.AllLinesMono;
    header.TrailingStripOn = options.AllLinesSolid;
    header.LeadingStripLength = options.ISO9000Origin;
    header.TrailingStripLength = options.TrailingMargin;
    header.FileCount = files;
    header.JobCopies = (options.Staple & SetsOff) == 0 ? sets
                       : options.DigitalCollation      ? mostCopies
                                                       : 1;
    header.MetricUnits = options.MetricUnits;
    header.AccountId = station.Counters().account;
    header.UserId = station.Counters().user;
    std::array<char, LongestIdentifier + 1> identifier{};
    GenerateStringGUID(identifier.data(), identifier.size());
    header.SetIdentifier = identifier.data();
    header.AllowAutoRotate = run.Values().Job.AllowAutoRotate;
    header.Patterns = station.Patterns();
    return header;
}

int GetMaxViewerPaperWidth(shell::Station& station, bool allowZero)
{
    const std::int64_t value = station.Tree().GetSettingInt("VIEWER/MAXVIEWERPAPERWIDTH");
    const records::Units units = station.Values().Drawing.Units;
    const std::int64_t dots = units == records::Units::Inches        ? value * records::BaseDpi
                              : units == records::Units::Millimetres ? (value * 4000 + 127) / 254
                                                                     : WidestPaper;
    return dots < (allowZero ? 0 : 1) || dots > WidestPaper ? WidestPaper : static_cast<int>(dots);
}

records::FILE_ENTRY_STRUCT BuildImageFinishing(const records::StoredImage& drawing,
                                               const PrinterOptions& options,
                                               const FinishingDefaults& defaults, bool banner)
{
    records::FILE_ENTRY_STRUCT entry;
    const bool copiesAreSets = (options.Staple & SetsOff) != 0 && options.DigitalCollation;
    entry.Copies = banner ? records::FILE_ENTRY_STRUCT::AutomaticMedia
                   : copiesAreSets && drawing.Copies != 0 ? 1
                                                          : drawing.Copies;
    if (options.SendAsRtl)
        TakeOwnFold(entry, drawing, defaults);
    else
        TakeJobFold(entry, options);
    entry.FoldEdge = std::clamp(entry.FoldEdge, 600, 1180);
    entry.FoldWidth = std::clamp(entry.FoldWidth, 7330, 9050);
    entry.FoldLength = std::clamp(entry.FoldLength, 10870, 12200);

    entry.MediaType = Lookup({{1, 1}, {2, 4}, {10, 4}, {3, 3}, {4, 5}, {5, 5}},
                             static_cast<int>(drawing.Media), 0);
    entry.TrailingStripGiven = banner;
    if (banner) {
        entry.TrailingStripLength =
            std::min(drawing.BannerLength + options.TrailingMargin, LongestTrailingStrip);
    }
    entry.ShiftCode = ShiftCodeOf(drawing.Alignment);
    entry.Length = drawing.PaperWidth;
    entry.Width = drawing.PaperHeight;
    entry.RollWidth = defaults.rollWidth;
    return entry;
}

} // namespace shopfloor::output
