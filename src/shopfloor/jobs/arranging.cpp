#include "shopfloor/jobs/arranging.h"

#include "platform/messenger.h"
#include "shopfloor/jobs/dots.h"
#include "shopfloor/jobs/job.h"
#include "uistrings/jobs.h"

namespace shopfloor::jobs {
namespace {

using records::Image;

/// A copy of the stored settings alone, which shares nothing with the original.
std::unique_ptr<Image> Duplicate(const Image& drawing)
{
    auto copy = std::make_unique<Image>(drawing.Stored());
    copy->FileStatus = drawing.FileStatus;
    copy->AlignmentSet = drawing.AlignmentSet;
    return copy;
}

std::unique_ptr<Image> DuplicateWithMembers(const Image& drawing)
{
    auto copy = Duplicate(drawing);
    for (const auto& member : drawing.Members())
        copy->AddMember(Duplicate(*member));
    return copy;
}

bool StaysInPlace(const Image& dragged, const Job& job, const Image& target)
{
    if (JobOf(dragged) != &job)
        return false;
    const bool isJustBefore =
        dragged.Parent() == target.Parent() && job.IndexOf(dragged) + 1 == job.IndexOf(target);
    return &dragged == &target || &dragged == target.Parent() || dragged.Parent() == &target ||
           isJustBefore;
}

std::optional<Place> DropPlace(const Image& dragged, const Job& job, Image* target)
{
    if (!target)
        return Place::Last();

    const PassThroughRules rules = job.Context().Rules();
    if (target->Parent()) {
        if (!dragged.Members().empty()) {
            platform::Tell(msg::CannotNestMembers, platform::Icon::None);
            return std::nullopt;
        }
        return rules.CanConvertImage(dragged) ? std::optional(Place::Before(*target))
                                              : std::nullopt;
    }
    if (!dragged.Parent())
        return Place::Before(*target);
    if (rules.CanChangeImageLayout(*target, &dragged))
        return Place::MemberOf(*target);
    return std::nullopt;
}

Image* Preceding(const Job& job, const Image& drawing)
{
    const std::size_t index = job.IndexOf(drawing);
    return index > 0 ? job.Drawings()[index - 1].get() : nullptr;
}

} // namespace

Image* DropDrawing(Image& dragged, Job& job, Image* target, DropMode mode)
{
    if (mode == DropMode::Move && target && StaysInPlace(dragged, job, *target))
        return nullptr;
    const auto place = DropPlace(dragged, job, target);
    if (!place)
        return nullptr;

    Job& source = *JobOf(dragged);
    if (mode == DropMode::Move && &source == &job) {
        job.Move(dragged, *place);
        return &dragged;
    }
    if (mode == DropMode::Copy && &source != &job)
        source.ExpandedFiles().clear(); // The copy must outlast the job that it came from.
    Image& arrived = job.Insert(
        mode == DropMode::Move ? source.Take(dragged) : DuplicateWithMembers(dragged), *place);
    job.SetCurrent(arrived);
    return &arrived;
}

bool CanIndentOutdent(const Job& job, const Image& drawing)
{
    const PassThroughRules rules = job.Context().Rules();
    if (!drawing.Members().empty() || !rules.CanConvertImage(drawing))
        return false;
    if (drawing.Parent())
        return true;
    const Image* preceding = Preceding(job, drawing);
    return preceding && rules.CanChangeImageLayout(*preceding, &drawing);
}

void IndentOutdent(Job& job, Image& drawing)
{
    if (!CanIndentOutdent(job, drawing))
        return;
    job.Move(drawing, drawing.Parent() ? Place::After(*drawing.Parent())
                                       : Place::MemberOf(*Preceding(job, drawing)));
}

void AddAsSubDrawingTo(Job& job, const Image& member, Reach reach)
{
    bool following = false;
    for (const auto& drawing : job.Drawings()) {
        if (drawing.get() == member.Parent()) {
            following = true;
            continue;
        }
        const bool inReach = reach != (following ? Reach::Preceding : Reach::Following);
        if (!inReach || !drawing->Visible ||
            !job.Context().Rules().CanChangeImageLayout(*drawing, &member))
            continue;
        auto copy = Duplicate(member);
        copy->ContainerPlotted = false;
        job.Insert(std::move(copy), Place::MemberOf(*drawing));
    }
}

void AddOverlayToMarked(Job& job, const std::string& path)
{
    for (const auto& drawing : job.Drawings()) {
        if (!drawing->Visible || !job.Context().Rules().CanChangeImageLayout(*drawing))
            continue;
        if (!job.AddFile(path, Place::MemberOf(*drawing)))
            return;
    }
}

void RemoveMembersOfMarked(Job& job)
{
    for (const auto& drawing : job.Drawings()) {
        while (drawing->Visible && !drawing->Members().empty())
            job.ForgetImage(*drawing->Members().back());
    }
}

void MakeTwoUp(const Job& job, Job& copy, TwoUp arrangement)
{
    const bool stacked = arrangement == TwoUp::Stacked;
    for (const auto& drawing : job.Drawings()) {
        auto sheet = Duplicate(*drawing);
        int& paperSide = stacked ? sheet->PaperHeight : sheet->PaperWidth;
        const int half = paperSide;
        if (!drawing->Members().empty())
            paperSide = WholeDots(2.0 * half);

        for (const auto& member : drawing->Members()) {
            Image& first = sheet->AddMember(Duplicate(*member));
            first.PaperWidth = sheet->PaperWidth;
            first.PaperHeight = sheet->PaperHeight;

            // Offsets count in the member's own dots, before scaling, and only without alignment.
            Image& second = sheet->AddMember(Duplicate(first));
            const double scale = drawing->HasFixedScale() ? drawing->Scale : 1;
            const int shift = stacked ? Rescaled(half, sheet->PaperVertDPI, second.VertDPI)
                                      : Rescaled(half, sheet->PaperHorzDPI, second.HorzDPI);
            int& offset = stacked ? second.YOffset : second.XOffset;
            offset = WholeDots(offset + shift / scale);
            second.Alignment = records::Alignment::None;
            second.AlignmentSet = true;
        }
        copy.Insert(std::move(sheet));
    }
}

} // namespace shopfloor::jobs
