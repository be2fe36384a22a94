#include "shopfloor/jobs/paper_choice.h"

#include "graphics/drawing/placement.h"
#include "imaging/vectorcode/juv_header.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/job_context.h"

namespace shopfloor::jobs {
namespace {

using records::BaseDpi;
using records::Image;

constexpr int SmallestSide = 8 * BaseDpi;
/// A paper that costs this much or more is never chosen.
constexpr std::int64_t CostLimit = 2000;

/// What it costs to put `needed` dots on `paper` dots. A paper that is a hair too small is
/// cheaper than an exact fit; one that is up to half an inch too small is a last resort.
std::int64_t Cost(std::int64_t paper, std::int64_t needed)
{
    constexpr int Tolerance = 10;
    constexpr int MostCropped = 200;
    constexpr int CroppingPenalty = 800;

    const std::int64_t shortBy = needed - paper;
    if (shortBy <= Tolerance)
        return -shortBy;
    return shortBy + (shortBy <= MostCropped ? CroppingPenalty : CostLimit + 1);
}

/// The best of the papers that it is offered, turned to the drawing.
class PaperMatch {
public:
    PaperMatch(DeviceSize needed, bool landscape)
        : needed_(needed), best_(needed), landscape_(landscape)
    {}

    /// True when the paper is better than all before it.
    bool Offer(DeviceSize paper)
    {
        if ((paper.Width >= paper.Height) != landscape_)
            std::swap(paper.Width, paper.Height);
        const auto cost = Cost(paper.Width, needed_.Width) + Cost(paper.Height, needed_.Height);
        if (cost >= bestCost_)
            return false;
        bestCost_ = cost;
        best_ = paper;
        return true;
    }

    DeviceSize Best() const { return best_; }

private:
    DeviceSize needed_;
    DeviceSize best_;
    bool landscape_;
    std::int64_t bestCost_ = CostLimit;
};

std::optional<DeviceSize> SizeOfVectorCode(const imaging::JuvHeader& head, Image& drawing)
{
    const auto isFarOff = [](int least) { return least < -BaseDpi || least > SmallestSide; };

    // A bottom margin of up to an inch is repeated at the top and at the right.
    const double margin = head.minY > 0 && head.minY <= BaseDpi ? head.minY : 0;
    const double width = head.maxX + (isFarOff(head.minX) ? -1.0 * head.minX : margin);
    const double height = head.maxY + (isFarOff(head.minY) ? -1.0 * head.minY : margin);
    if (isFarOff(head.minX) || isFarOff(head.minY))
        drawing.Alignment = records::Alignment::Centre;
    if (width < 0 || height < 0)
        return std::nullopt;
    return DeviceSize{WholeDots(width), WholeDots(height)};
}

DeviceSize PrintedSize(Image& drawing, const Settings& settings)
{
    DeviceSize size{Rescaled(drawing.Width, drawing.HorzDPI, BaseDpi),
                    Rescaled(drawing.Height, drawing.VertDPI, BaseDpi)};
    const auto* head = drawing.DecoderState.Get<imaging::JuvHeader>();
    if (head && !settings.GetSettingBool("JOB/SETTINGS/IGNOREEXTENTSFORCUSTOMER"))
        size = SizeOfVectorCode(*head, drawing).value_or(size);
    if (drawing.HasFixedScale())
        size = {WholeDots(size.Width * drawing.Scale), WholeDots(size.Height * drawing.Scale)};
    return size;
}

DeviceSize MatchPaper(DeviceSize needed, bool landscape, const Configuration& configuration)
{
    const bool metric = configuration.Values.Drawing.Units == records::Units::Millimetres;
    const double perInch = metric ? records::MillimetresPerInch : 1;
    PaperMatch own(needed, landscape);
    for (const PaperSizeEntry& entry : configuration.Papers.UserSizes) {
        if (own.Offer({WholeDots(entry.Width * BaseDpi / perInch),
                       WholeDots(entry.Height * BaseDpi / perInch)}))
            return own.Best();
    }

    PaperMatch listed({std::max(needed.Width, SmallestSide), std::max(needed.Height, SmallestSide)},
                      landscape);
    for (const PaperSizeEntry& entry : configuration.Papers.PaperSizeList())
        listed.Offer(entry.Device());
    return listed.Best();
}

/// A long sheet that is about as wide as the 36-inch roll takes the whole of it.
void SnapToWideRoll(int& across, int along)
{
    if (along > 50 * BaseDpi && across > 34 * BaseDpi && across < 38 * BaseDpi)
        across = 36 * BaseDpi;
}

void LimitShortSide(DeviceSize& paper, int limit, bool landscape)
{
    if (paper.Width > paper.Height)
        paper.Height = std::min(paper.Height, limit);
    if (paper.Height > paper.Width)
        paper.Width = std::min(paper.Width, limit);
    if (!landscape && paper.Width > paper.Height)
        std::swap(paper.Width, paper.Height);
}

} // namespace

void AutoSelectPaperSize(Image& drawing, const JobContext& context)
{
    if (drawing.Parent())
        return;
    if (context.Rules().IsImagePassThrough(drawing)) {
        drawing.PaperWidth = drawing.Width;
        drawing.PaperHeight = drawing.Height;
        return;
    }
    if (drawing.FileFormat == records::FileFormat::Rzm || drawing.Container())
        return;

    const Configuration& configuration = context.Config();
    const bool landscape = drawing.Width >= drawing.Height;
    DeviceSize paper =
        MatchPaper(PrintedSize(drawing, configuration.Tree), landscape, configuration);
    SnapToWideRoll(paper.Height, paper.Width);
    SnapToWideRoll(paper.Width, paper.Height);

    const int limit = configuration.Values.General.MaxPaperWidth;
    if (limit != 0)
        LimitShortSide(paper, limit, landscape);
    drawing.PaperWidth = paper.Width;
    drawing.PaperHeight = paper.Height;
    if (limit != 0)
        graphics::FixExtents(drawing, false);
}

} // namespace shopfloor::jobs
