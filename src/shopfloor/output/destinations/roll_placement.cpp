#include "shopfloor/output/destinations/roll_placement.h"

#include "graphics/output/sheet.h"
#include "graphics/rolls/fold_offsets.h"
#include "platform/error.h"
#include "platform/registry.h"

namespace shopfloor::output {
namespace {

using graphics::FoldConvention;
using graphics::SheetSize;
using records::Destination;
using records::Image;

bool CorrectsOffsets(const Image& sheet)
{
    const platform::RegistryKey key(platform::RegistryRoot::LocalMachine,
                                    R"(SOFTWARE\Wuq\WZX\PLOVIDESK)");
    return sheet.FileFormat == records::FileFormat::VectorCode && !sheet.FitToRoll &&
           (sheet.XOffset != 0 || sheet.YOffset != 0) &&
           key.ReadDword("ManualOffsetCorrection").value_or(0) != 0;
}

void CorrectOffsets(Image& sheet, const graphics::FoldedSheet& folded)
{
    if (graphics::IsSmallSheet(folded.size))
        return graphics::CorrectSmallSheetOffsets(sheet, folded);
    std::swap(sheet.PaperWidth, sheet.PaperHeight);
    std::swap(sheet.XOffset, sheet.YOffset);
    switch (folded.situation.convention) {
    case FoldConvention::Din: graphics::RotateOffsetsForRoll(sheet, folded); break;
    case FoldConvention::Kjelmar: graphics::RotateOffsets180(sheet); break;
    case FoldConvention::Afnor: graphics::CorrectFoldRotation(sheet, folded); break;
    }
    std::swap(sheet.PaperWidth, sheet.PaperHeight);
}

/// With its members, as any output turns it.
Image TurnedOnto(const Image& sheet, SheetSize size)
{
    graphics::SheetOptions options;
    options.autoRotate = true;
    options.rotateFixUp = graphics::RotateFixUpIsOn();
    return graphics::Sheet(sheet, {size.across, size.along}, options).Drawing();
}

} // namespace

graphics::RollChoice RollPlacement::Place(Image& sheet, records::PrinterOptions& options,
                                          bool autoRotate)
{
    const bool hasFinisher = !run_.GoesTo(Destination::Xerox);
    const int rotationBefore = sheet.Rotation();
    SheetSize size{sheet.PaperWidth, sheet.PaperHeight};
    std::optional<graphics::FoldOrientation> fold;
    if (hasFinisher && autoRotate && options.FolderOptions != 0) {
        const graphics::WidestRolls widest{rolls_.MaxWidthForMedia(sheet.Media, true),
                                           rolls_.MaxWidthForMedia(sheet.Media, false)};
        fold = graphics::OrientForFolding(sheet, size, options.Fold(), widest);
    }

    const graphics::RollChoice choice = ChooseRoll(sheet, size, options, autoRotate);
    if (!fold && choice.size != size)
        sheet = TurnedOnto(sheet, choice.size);
    if (!hasFinisher || !(fold || sheet.FitToRoll))
        return choice;

    const SheetSize paper{sheet.PaperWidth, sheet.PaperHeight};
    sheet.PaperWidth = choice.bytesPerLine * 8;
    sheet.PaperHeight = choice.size.along;
    if (fold) {
        options.FoldMethod = static_cast<int>(fold->folderConvention);
        if (CorrectsOffsets(sheet))
            CorrectOffsets(sheet, {fold->situation, paper, sheet.PaperWidth, rotationBefore});
    }
    return choice;
}

graphics::RollChoice RollPlacement::ChooseRoll(const Image& sheet, SheetSize size,
                                               const records::PrinterOptions& options,
                                               bool autoRotate)
{
    graphics::RollChoiceOptions rules;
    rules.forcedDrawer = options.DrawerMode;
    rules.preferUnflagged = options.UseDropDown;
    rules.autoRotate = autoRotate;
    rules.unattended = platform::IsUnattended();
    const graphics::RollChoice choice = chooser_.WhichDrawer(sheet, size, rules);
    if (choice.deviceStopped)
        run_.Monitor().Request(StopRequest::Cancel);
    switch (choice.outcome) {
    case graphics::RollOutcome::Chosen: return choice;
    case graphics::RollOutcome::Cancelled: throw platform::Cancelled();
    case graphics::RollOutcome::MediaRefused: throw platform::Error("No roll holds its medium.");
    case graphics::RollOutcome::NoRoll: break;
    }
    if (choice.emptyDrawer)
        throw platform::Error(fmt::format(
            "Roll {} holds no paper. Load it, or choose another roll.", choice.drawer + 1));
    // Unattended, a roll of another medium is given up rather than asked about.
    const bool found = choice.bytesPerLine > 0;
    if (found && rolls_.Table().at(choice.drawer).Media != sheet.Media)
        throw platform::Error(
            fmt::format("Roll {} holds another medium. Load its medium, or choose another roll.",
                        choice.drawer + 1));
    throw platform::Error("The plotter has no roll that fits it.");
}

} // namespace shopfloor::output
