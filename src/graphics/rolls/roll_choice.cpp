#include "graphics/rolls/roll_choice.h"

#include "records/document_pages.h"
#include "records/group4_runs.h"
#include "records/image.h"
#include "records/media.h"
#include "records/stored_image.h"
#include "uistrings/output.h"

#include <optional>

namespace graphics {
namespace {

using platform::Answer;
using platform::Buttons;
using records::Destination;
using records::Roll;

/// Roll widths are rounded up to this, so a smaller difference in waste means nothing.
constexpr int WidthStep = 32;
/// A seven-drawer device cuts no shorter sheet from a roll.
constexpr int ShortestCut = 4394;
constexpr int ToleratedMisfit = 200;
constexpr int StreamStatusNumber = 255;

/// The drawer with the least waste so far.
struct BestDrawer {
    std::optional<int> drawer;
    int waste = 0;
};

/// The steps of one choice.
class Choice {
public:
    Choice(DeviceRolls& rolls, const records::Image& drawing, SheetSize size,
           const RollChoiceOptions& options)
        : rolls_(rolls),
          table_(rolls.Table()),
          drawing_(drawing),
          title_(records::CustomerTitleOf(drawing)),
          size_(size),
          options_(options),
          manual_(rolls.ManualDrawer()),
          engine_(rolls.Rules() == RollRules::Engine),
          fourRolls_(!engine_ && rolls.Is(Destination::Qyv)),
          canRotate_(CanRotate(drawing, options))
    {}

    std::optional<int> ForcedDrawer()
    {
        const int drawer = options_.forcedDrawer;
        if (drawer < 0 || drawer > manual_)
            return std::nullopt;
        if (rolls_.Is(Destination::Xerox))
            return drawer;

        Roll& roll = table_[drawer];
        const auto takeSize = [&](SheetSize size) {
            roll.Width = size.across;
            roll.MaxLength = size.along + 1;
        };
        if (drawer == manual_) {
            roll.Media = drawing_.Media;
            takeSize(size_);
        }
        if (roll.Width > options_.maxWidth && size_.along < size_.across)
            takeSize(size_.Turned());
        roll.Width = std::min(roll.Width, options_.maxWidth);
        roll.BytesPerLine = records::BitmapHead::RowBytesFor(roll.Width);
        return drawer;
    }

    std::optional<int> FittingDrawer() const
    {
        return fourRolls_ ? BestOfFourRolls() : BestOfAnyDrawer();
    }

    bool AgreesToWidest() const
    {
        const bool standingOrder =
            !engine_ && !fourRolls_ && drawing_.RollFit == records::RollFit::WidestRoll;
        return (standingOrder && Widest()) ||
               Ask(msg::NoRollFits(title_), Buttons::YesNo) == Answer::Yes;
    }

    std::optional<int> WidestAfterQuestion()
    {
        const std::optional<int> before = Widest();
        if (engine_ || fourRolls_)
            return before;
        // The operator may have loaded a roll while the question stood.
        static_cast<void>(rolls_.Refresh());
        const std::optional<int> now = Widest();
        return now ? now : before;
    }

    RollOutcome CheckMedia(int drawer, bool& asked) const
    {
        if (drawer == manual_ || table_[drawer].Media == drawing_.Media)
            return RollOutcome::Chosen;
        if (GivesUpUnasked())
            return RollOutcome::NoRoll;
        if (!asked) {
            const Answer answer =
                Ask(msg::RollHasOtherMedia(title_, records::LoadMediaTypeName(drawing_.Media),
                                           drawer + 1,
                                           records::LoadMediaTypeName(table_[drawer].Media)),
                    engine_ ? Buttons::YesNoCancel : Buttons::YesNo);
            if (answer == Answer::No)
                return RollOutcome::MediaRefused;
            if (answer == Answer::Cancel)
                return RollOutcome::Cancelled;
            asked = true;
        }
        return RollOutcome::Chosen;
    }

    /// The longer side goes across if it fits, else the shorter.
    SheetSize SizeOn(int drawer) const
    {
        const auto [shorter, longer] = std::minmax(size_.across, size_.along);
        if (!canRotate_)
            return size_;
        return longer <= table_[drawer].Width ? SheetSize{longer, shorter}
                                              : SheetSize{shorter, longer};
    }

    bool AcceptsMisfit(int drawer, SheetSize size) const
    {
        if (size.across - table_[drawer].Width <= ToleratedMisfit)
            return true;
        return !GivesUpUnasked() &&
               Ask(msg::RollWidthDiffers(title_, drawer + 1), Buttons::OkCancel) != Answer::Cancel;
    }

    int StatusNumber(int drawer) const
    {
        if (!fourRolls_ && rolls_.Is(Destination::Hpgl2 | Destination::PostScript))
            return StreamStatusNumber;
        return drawer == manual_ ? 0 : drawer + 1;
    }

private:
    bool GivesUpUnasked() const { return fourRolls_ && options_.unattended; }
    bool IsAvoided(const Roll& roll) const
    {
        return engine_ && roll.SheetFlag && drawing_.AvoidSpecialRolls;
    }
    bool IsCandidate(const Roll& roll) const
    {
        return roll.Media == drawing_.Media && !IsAvoided(roll);
    }

    Answer Ask(const platform::Message& question, Buttons buttons) const
    {
        return options_.ask({question, buttons, platform::Icon::Warning});
    }

    /// Negative when the sheet does not fit.
    int Waste(const Roll& roll, SheetSize size) const
    {
        const int beside = roll.Width - size.across;
        const int behind = roll.MaxLength - size.along;
        if (beside < 0 || behind < 0)
            return -1;
        if (fourRolls_)
            return beside;
        if (roll.MaxLength != Roll::Endless)
            return std::max(beside, behind);
        return rolls_.Is(Destination::Marjel) ? std::max(beside, ShortestCut - size.along) : beside;
    }

    void Offer(BestDrawer& best, int drawer, SheetSize size) const
    {
        const int waste = Waste(table_[drawer], size);
        if (waste < 0)
            return;
        if (!best.drawer || waste <= best.waste - WidthStep ||
            (waste == best.waste && options_.preferUnflagged && table_[*best.drawer].SheetFlag &&
             !table_[drawer].SheetFlag))
            best = {drawer, waste};
    }

    void OfferAll(BestDrawer& straight, BestDrawer& turned) const
    {
        for (int drawer = 0; drawer < manual_; ++drawer) {
            if (!IsCandidate(table_[drawer]))
                continue;
            Offer(straight, drawer, size_);
            if (canRotate_)
                Offer(turned, drawer, size_.Turned());
        }
    }

    std::optional<int> BestOfAnyDrawer() const
    {
        BestDrawer best;
        OfferAll(best, best);
        if (drawing_.RollFit == records::RollFit::Exact && best.waste > WidthStep)
            return std::nullopt;
        return best.drawer;
    }

    std::optional<int> BestOfFourRolls() const
    {
        BestDrawer straight;
        BestDrawer turned;
        OfferAll(straight, turned);
        if (!straight.drawer || !turned.drawer)
            return straight.drawer ? straight.drawer : turned.drawer;
        if (straight.waste != turned.waste)
            return straight.waste < turned.waste ? straight.drawer : turned.drawer;
        return table_[*straight.drawer].Width >= table_[*turned.drawer].Width ? straight.drawer
                                                                              : turned.drawer;
    }

    /// The engine falls back on any medium; the question about the medium follows then.
    std::optional<int> Widest() const
    {
        std::optional<int> widest;
        for (int drawer = 0; drawer < manual_; ++drawer) {
            const Roll& roll = table_[drawer];
            if ((engine_ ? !IsAvoided(roll) : IsCandidate(roll)) &&
                (!widest || roll.Width > table_[*widest].Width))
                widest = drawer;
        }
        return widest;
    }

    DeviceRolls& rolls_;
    records::RollTable& table_;
    const records::StoredImage& drawing_;
    /// The questions name the customer's document, not a page file made of it.
    std::string title_;
    SheetSize size_;
    const RollChoiceOptions& options_;
    int manual_;
    bool engine_;
    bool fourRolls_;
    bool canRotate_;
};

} // namespace

bool CanRotate(const records::StoredImage& drawing, const RollChoiceOptions& options)
{
    return options.autoRotate && (options.turnFolded || drawing.Fold.FolderOptions == 0);
}

RollChoice RollChooser::WhichDrawer(const records::Image& drawing, SheetSize size,
                                    const RollChoiceOptions& options)
{
    RollChoice result;
    result.size = size;
    if (!rolls_.RefreshOrClear()) {
        result.outcome = RollOutcome::Cancelled;
        result.deviceStopped = true;
        return result;
    }

    Choice choice(rolls_, drawing, size, options);
    std::optional<int> drawer = choice.ForcedDrawer();
    if (!drawer)
        drawer = choice.FittingDrawer();
    if (!drawer) {
        result.declined = !choice.AgreesToWidest();
        if (!result.declined)
            drawer = choice.WidestAfterQuestion();
    }
    if (!drawer)
        return result;

    result.drawer = *drawer;
    // A sheet as wide as nothing cannot be printed, so there is nothing to ask about.
    const Roll& roll = rolls_.Table()[*drawer];
    if (*drawer != rolls_.ManualDrawer() && (roll.Width <= 0 || !roll.IsLoaded())) {
        result.emptyDrawer = true;
        return result;
    }
    result.manualFeed = *drawer == rolls_.ManualDrawer();
    result.media = roll.Media;
    result.bytesPerLine = rolls_.Table()[*drawer].BytesPerLine;
    result.size = choice.SizeOn(*drawer);
    result.statusNumber = choice.StatusNumber(*drawer);
    result.outcome = choice.CheckMedia(*drawer, mediaQuestionAsked_);
    if (result.outcome == RollOutcome::Chosen && !choice.AcceptsMisfit(*drawer, result.size))
        result.outcome = RollOutcome::NoRoll;
    return result;
}

} // namespace graphics
