#include "shopfloor/jobs/undo_history.h"

namespace shopfloor::jobs {

using records::Image;

void UndoHistory::Record(Image& drawing)
{
    steps_.resize(position_);
    if (steps_.size() == Depth)
        steps_.pop_front();
    steps_.push_back({&drawing, drawing.Stored()});
    position_ = steps_.size();
}

void UndoHistory::Forget(const Image& drawing)
{
    for (Step& step : steps_) {
        if (step.drawing == &drawing)
            step.drawing = nullptr;
    }
}

void UndoHistory::FileRenamed(const std::string& from, const std::string& to)
{
    for (Step& step : steps_) {
        if (step.other.FileName == from)
            step.other.FileName = to;
    }
}

Image* UndoHistory::Undo()
{
    return CanUndo() ? steps_[--position_].Swap() : nullptr;
}

Image* UndoHistory::Redo()
{
    return CanRedo() ? steps_[position_++].Swap() : nullptr;
}

Image* UndoHistory::Step::Swap()
{
    if (!drawing)
        return nullptr;
    std::swap(drawing->Stored(), other);
    if (drawing->FileName != other.FileName)
        drawing->Close();
    return drawing;
}

} // namespace shopfloor::jobs
