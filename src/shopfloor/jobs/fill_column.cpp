#include "shopfloor/jobs/fill_column.h"

#include "shopfloor/jobs/cells.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/edits.h"
#include "shopfloor/jobs/job.h"

namespace shopfloor::jobs {
namespace {

using records::Image;

void CopyScale(const Image& from, Image& to, const Configuration& configuration)
{
    if (from.PaperFollowsScale && from.Scale != 0)
        ScaleWithPaper(from.Scale).ApplyTo(to, configuration);
    else
        SetScale(from.Scale).ApplyTo(to, configuration);
}

void CopyPaper(const Image& from, Image& to)
{
    to.PaperWidth = from.PaperWidth;
    to.PaperHeight = from.PaperHeight;

    // The paper of a CAD drawing is chosen together with what is plotted onto it.
    if (records::IsCad(from.FileFormat) && to.FileFormat != records::FileFormat::Text) {
        records::CadProcessing choices = from.ProcessingSettings.Cad();
        choices.ViewName = to.ProcessingSettings.Cad().ViewName;
        to.ProcessingSettings.Set(choices);
    }
}

void CopyAlignment(const Image& from, Image& to)
{
    to.Alignment = from.Alignment;
    to.AlignmentSet = true;
    to.XOffset = Rescaled(from.XOffset, from.HorzDPI, to.HorzDPI);
    to.YOffset = Rescaled(from.YOffset, from.VertDPI, to.VertDPI);
    to.ExtraX = from.ExtraX;
    to.ExtraY = from.ExtraY;
}

void CopyCell(const Image& from, Image& to, Column column, const Configuration& configuration)
{
    switch (column) {
    case Column::Copies: to.Copies = from.Copies; break;
    case Column::DrawingSize:
        to.Width = Rescaled(from.Width, from.HorzDPI, to.HorzDPI);
        to.Height = Rescaled(from.Height, from.VertDPI, to.VertDPI);
        to.Prepared = from.Prepared;
        break;
    case Column::Scale: CopyScale(from, to, configuration); break;
    case Column::Paper: CopyPaper(from, to); break;
    case Column::Media: to.Media = from.Media; break;
    case Column::Fold: SetFold({from.FoldPreset, from.Fold}).ApplyTo(to, configuration); break;
    case Column::PenSet: SetPenSet(from.PenSetFileName).ApplyTo(to, configuration); break;
    case Column::Alignment: CopyAlignment(from, to); break;
    case Column::Rotation:
        SetTurn({from.Rotation(), from.Mirror}).ApplyTo(to, configuration);
        break;
    case Column::Border:
        to.BorderRemoval = from.BorderRemoval;
        to.BorderSize = from.BorderSize;
        break;
    case Column::PassThrough: to.PassThrough = from.PassThrough; break;
    case Column::Mark: to.Visible = from.Visible; break;
    case Column::Name: break;
    }
}

} // namespace

void FillColumn(Job& job, const Image& source, Column column, Reach reach)
{
    bool following = false;
    for (Image* target : job.AllDrawings()) {
        if (target == &source) {
            following = true;
            continue;
        }
        const bool inReach = following
                                 ? reach != Reach::Preceding
                                 : reach != Reach::Following && target->Parent() == source.Parent();
        const bool sameLevel = (target->Parent() == nullptr) == (source.Parent() == nullptr);
        if (!inReach || !sameLevel || (!target->Visible && column != Column::Mark) ||
            !IsEditable(*target, column, job.Context()))
            continue;

        CopyCell(source, *target, column, job.Context().Config());
        target->RenderState.reset();
        job.DrawingChanged(*target);
    }
    job.SaveUndoState(nullptr);
}

} // namespace shopfloor::jobs
