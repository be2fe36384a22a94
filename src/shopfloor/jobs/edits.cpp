#include "shopfloor/jobs/edits.h"

#include "graphics/drawing/placement.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/job.h"

namespace shopfloor::jobs {

using records::BaseDpi;
using records::Image;

void SetCopies::ApplyTo(Image& drawing, const Configuration&) const
{
    drawing.Copies = WholeDots(std::fabs(value_));
}

void SetDrawingSize::ApplyTo(Image& drawing, const Configuration&) const
{
    drawing.Width = Rescaled(value_.Width, drawing.PaperHorzDPI, drawing.HorzDPI);
    drawing.Height = Rescaled(value_.Height, drawing.PaperVertDPI, drawing.VertDPI);
    drawing.Prepared = true;
    if (drawing.WindowFlag || drawing.WhiteOutFlag) {
        drawing.WindowRight = WholeDots(1.0 * drawing.WindowLeft + drawing.Width);
        drawing.WindowBottom = WholeDots(1.0 * drawing.WindowTop + drawing.Height);
    }
}

void SetScale::ApplyTo(Image& drawing, const Configuration&) const
{
    drawing.Scale = value_;
    drawing.PaperFollowsScale = false;
}

void ScaleWithPaper::ApplyTo(Image& drawing, const Configuration& configuration) const
{
    const bool wasFollowing = drawing.PaperFollowsScale && drawing.Scale != 0;
    const double factor = wasFollowing ? value_ / drawing.Scale : value_;
    DeviceSize paper{WholeDots(drawing.PaperWidth * factor),
                     WholeDots(drawing.PaperHeight * factor)};
    if (const auto listed = configuration.Papers.FindPaperSize(paper))
        paper = configuration.Papers.GetPaperSize(*listed);

    drawing.PaperWidth = paper.Width;
    drawing.PaperHeight = paper.Height;
    drawing.Scale = value_;
    drawing.PaperFollowsScale = true;
}

void SetPaper::ApplyTo(Image& drawing, const Configuration&) const
{
    const bool landscape = drawing.Height / DotsPerInch(drawing.VertDPI) <
                           drawing.Width / DotsPerInch(drawing.HorzDPI);
    drawing.PaperWidth = value_.Width;
    drawing.PaperHeight = value_.Height;
    if (landscape != (value_.Width > value_.Height))
        std::swap(drawing.PaperWidth, drawing.PaperHeight);
}

void SetMedia::ApplyTo(Image& drawing, const Configuration&) const
{
    drawing.Media = value_;
}

void SetFold::ApplyTo(Image& drawing, const Configuration&) const
{
    drawing.FoldPreset = value_.preset;
    drawing.Fold = value_.settings;
}

void SetPenSet::ApplyTo(Image& drawing, const Configuration& configuration) const
{
    drawing.PenSetFileName = value_;
    drawing.Pens.reset();
    CheckPenSetFile(drawing, configuration.Values);
}

void SetAlignment::ApplyTo(Image& drawing, const Configuration&) const
{
    drawing.Alignment = value_;
    drawing.AlignmentSet = true;
}

void SetTurn::ApplyTo(Image& drawing, const Configuration&) const
{
    drawing.Mirror = value_.mirror;
    drawing.SetRotation(value_.degrees);
    graphics::AutoRotateImage(drawing);
}

void SetBorderRemoval::ApplyTo(Image& drawing, const Configuration&) const
{
    constexpr int UsualBorder = BaseDpi / 10;
    drawing.BorderRemoval = value_ != 0;
    if (value_ != 0)
        drawing.BorderSize = value_;
    else if (drawing.BorderSize == 0)
        drawing.BorderSize = UsualBorder;
}

void SetPassThrough::ApplyTo(Image& drawing, const Configuration&) const
{
    drawing.PassThrough = value_;
}

void SetMark::ApplyTo(Image& drawing, const Configuration&) const
{
    drawing.Visible = value_;
}

void SetProperties::ApplyTo(Image& drawing, const Configuration& configuration) const
{
    drawing.Close();
    drawing.Stored() = value_;
    CheckPenSetFile(drawing, configuration.Values);
}

} // namespace shopfloor::jobs
