#include "shopfloor/jobs/job.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/jobs/columns.h"
#include "shopfloor/jobs/edits.h"

#include <algorithm>

namespace shopfloor::jobs {
namespace {

using records::Image;

constexpr std::string_view FolderLockName = "lock.lck";

template <class Visit>
void WithMembers(Image& drawing, Visit visit)
{
    visit(drawing);
    for (const auto& member : drawing.Members())
        visit(*member);
}

template <class Matches>
Image* FindLast(const Job::DrawingList& drawings, Matches matches)
{
    const auto found = std::find_if(drawings.rbegin(), drawings.rend(),
                                    [&](const auto& drawing) { return matches(*drawing); });
    return found == drawings.rend() ? nullptr : found->get();
}

/// An observer may leave while it is being told.
template <class Event>
void Notify(const std::vector<JobObserver*>& observers, Event event)
{
    for (JobObserver* observer : std::vector(observers)) {
        if (std::ranges::count(observers, observer) > 0)
            event(*observer);
    }
}

} // namespace

Job::Job(JobContext& context) : context_(context)
{
    Header = context.Values().Contact;
    FileProcessingSettings = context.Values().Cad.Plot;
    ColumnWidths = ColumnLayout::Initial(context.Config()).Stored();
}

Job::~Job()
{
    Notify(observers_, [](JobObserver& observer) { observer.Closing(); });
    for (const std::string& file : expandedFiles_)
        platform::RemoveFile(file);
    if (!path_.empty())
        platform::RemoveFile(ResolveRelativePath(std::string(FolderLockName), path_));
}

std::string Job::Title() const
{
    return title_.empty() ? platform::FileNameOf(path_) : title_;
}

std::vector<Image*> Job::AllDrawings() const
{
    std::vector<Image*> all;
    for (const auto& drawing : drawings_)
        WithMembers(*drawing, [&](Image& each) { all.push_back(&each); });
    return all;
}

std::size_t Job::IndexOf(const Image& drawing) const
{
    if (const Image* parent = drawing.Parent()) {
        const DrawingList& members = parent->Members();
        return std::ranges::find(members, &drawing, &std::unique_ptr<Image>::get) - members.begin();
    }

    const auto hint = topLevel_.find(&drawing);
    if (hint == topLevel_.end())
        return drawings_.size();
    if (std::size_t& at = hint->second.indexHint;
        at >= drawings_.size() || drawings_[at].get() != &drawing) {
        for (std::size_t index = 0; index < drawings_.size(); ++index)
            topLevel_.at(drawings_[index].get()).indexHint = index;
    }
    return hint->second.indexHint;
}

bool Job::Contains(const Image* drawing) const
{
    return topLevel_.contains(drawing) || std::ranges::count(AllDrawings(), drawing) > 0;
}

std::uint64_t Job::SerialOf(const Image& drawing) const
{
    const auto found = topLevel_.find(&drawing);
    return found != topLevel_.end() ? found->second.serial : 0;
}

Image* Job::FindImageByFileName(const std::string& path) const
{
    const std::string name = platform::FileNameOf(path);
    return FindLast(drawings_, [&](const Image& drawing) {
        return platform::EqualsNoCase(platform::FileNameOf(drawing.FileName), name);
    });
}

Image* Job::FindImageByPath(const std::string& path) const
{
    const std::string name = platform::FileNameOf(path);
    return FindLast(drawings_, [&](const Image& drawing) {
        return platform::EqualsNoCase(platform::FileNameOf(drawing.FileName), name) &&
               platform::SamePath(drawing.FileName, path);
    });
}

void Job::SetCurrent(Image& drawing)
{
    current_ = &drawing;
    DrawingChanged(drawing);
}

Job::Position Job::PositionOf(Place place) const
{
    switch (place.kind) {
    case Place::Kind::First: return {nullptr, 0};
    case Place::Kind::MemberOf: {
        Image& parent = TopLevelOf(*place.anchor);
        return {&parent, parent.Members().size()};
    }
    case Place::Kind::Before: return {place.anchor->Parent(), IndexOf(*place.anchor)};
    case Place::Kind::After:
        return {nullptr, std::min(IndexOf(TopLevelOf(*place.anchor)) + 1, drawings_.size())};
    case Place::Kind::Last: break;
    }
    return {nullptr, drawings_.size()};
}

Image& Job::Link(std::unique_ptr<Image> drawing, Place place, std::uint64_t serial)
{
    const Position at = PositionOf(place);
    Image& linked = *drawing;
    Notify(observers_, [&](JobObserver& observer) { observer.Inserting(at.parent, at.index); });
    if (at.parent) {
        at.parent->InsertMember(at.index, std::move(drawing));
    } else {
        drawings_.insert(drawings_.begin() + at.index, std::move(drawing));
        topLevel_[&linked] = {at.index, serial != 0 ? serial : ++lastSerial_};
    }
    if (!current_)
        current_ = &linked;
    modified_ = true;
    Notify(observers_, [&](JobObserver& observer) { observer.Inserted(linked); });
    return linked;
}

Image* Job::Neighbour(const Image& drawing) const
{
    const DrawingList& siblings = drawing.Parent() ? drawing.Parent()->Members() : drawings_;
    const std::size_t index = IndexOf(drawing);
    if (index + 1 < siblings.size())
        return siblings[index + 1].get();
    return index > 0 ? siblings[index - 1].get() : drawing.Parent();
}

std::unique_ptr<Image> Job::Unlink(Image& drawing)
{
    Notify(observers_, [&](JobObserver& observer) { observer.Removing(drawing); });
    if (current_ == &drawing || current_->Parent() == &drawing)
        current_ = Neighbour(drawing);

    std::unique_ptr<Image> taken;
    if (Image* parent = drawing.Parent()) {
        taken = parent->RemoveMember(drawing);
    } else {
        const auto at = drawings_.begin() + IndexOf(drawing);
        taken = std::move(*at);
        drawings_.erase(at);
        topLevel_.erase(&drawing);
    }
    modified_ = true;
    Notify(observers_, [](JobObserver& observer) { observer.Removed(); });
    return taken;
}

Image& Job::Insert(std::unique_ptr<Image> drawing, Place place)
{
    WithMembers(*drawing, [this](Image& each) {
        each.Owner = this;
        each.RowName = platform::FileNameOf(each.FileName);
        CheckPenSetFile(each, context_.Values());
    });
    return Link(std::move(drawing), place);
}

std::unique_ptr<Image> Job::Take(Image& drawing)
{
    std::unique_ptr<Image> taken = Unlink(drawing);
    WithMembers(drawing, [this](Image& each) {
        history_.Forget(each);
        each.Owner = nullptr;
        each.SetContainerPage(nullptr);
        // Whoever has the drawing now needs its files.
        expandedFiles_.erase(each.FileName);
        expandedFiles_.erase(each.PenSetFileName);
    });
    return taken;
}

void Job::Move(Image& drawing, Place place)
{
    const std::uint64_t serial = SerialOf(drawing);
    SetCurrent(Link(Unlink(drawing), place, serial));
}

void Job::ForgetImage(Image& drawing)
{
    const std::unique_ptr<Image> removed = Unlink(drawing);
    WithMembers(drawing, [this](Image& each) {
        history_.Forget(each);
        DeleteExpandedFiles(each);
    });
}

void Job::SortByName()
{
    Notify(observers_, [](JobObserver& observer) { observer.Reordering(); });
    std::ranges::stable_sort(drawings_, platform::LessNoCase(), [](const auto& drawing) {
        return platform::FileNameOf(drawing->FileName);
    });
    modified_ = true;
    Notify(observers_, [](JobObserver& observer) { observer.Reordered(); });
}

void Job::DeleteExpandedFiles(const Image& removed)
{
    for (const std::string& file : {removed.FileName, removed.PenSetFileName}) {
        const auto uses = [&](const Image* other) {
            return other->FileName == file || other->PenSetFileName == file;
        };
        if (expandedFiles_.contains(file) && std::ranges::none_of(AllDrawings(), uses)) {
            platform::RemoveFile(file);
            expandedFiles_.erase(file);
        }
    }
}

void Job::DrawingChanged(Image& drawing)
{
    // A copy keeps its owner, and a layered document's page has no place of its own.
    const Image* top = drawing.Parent() ? drawing.Parent() : &drawing;
    if (topLevel_.contains(top))
        Notify(observers_, [&](JobObserver& observer) { observer.Changed(drawing); });
}

void Job::Apply(Image& drawing, const DrawingEdit& edit)
{
    SaveUndoState(&drawing);
    edit.ApplyTo(drawing, context_.Config());
    drawing.RenderState.reset();
    DrawingChanged(drawing);
}

void Job::SaveUndoState(Image* drawing)
{
    modified_ = true;
    if (drawing && Contains(drawing))
        history_.Record(*drawing);
}

void Job::Undo()
{
    Restored(history_.Undo());
}

void Job::Redo()
{
    Restored(history_.Redo());
}

void Job::Restored(Image* drawing)
{
    if (!drawing)
        return;
    modified_ = true;
    drawing->Pens.reset();
    drawing->RenderState.reset();
    CheckPenSetFile(*drawing, context_.Values());
    DrawingChanged(*drawing);
}

void Job::RenameFile(Image& drawing, const std::string& newPath)
{
    const std::string oldPath = drawing.FileName;
    records::StoredImage renamed = drawing;
    renamed.FileName = newPath;
    (void)records::EncodeForJobFile(renamed); // Refuses a path that could not be saved.
    platform::MoveFile(oldPath, newPath, platform::IfExists::Fail);

    history_.FileRenamed(oldPath, newPath);
    if (expandedFiles_.erase(oldPath) > 0)
        expandedFiles_.insert(newPath);
    for (Image* each : AllDrawings()) {
        if (each->PlotControlFileName == oldPath)
            each->PlotControlFileName = newPath;
        if (each->FileName == oldPath) {
            each->Close();
            each->FileName = newPath;
            each->RowName = platform::FileNameOf(newPath);
            DrawingChanged(*each);
        }
    }
    modified_ = true;
}

void Job::AddObserver(JobObserver& observer)
{
    observers_.push_back(&observer);
}

void Job::RemoveObserver(JobObserver& observer)
{
    std::erase(observers_, &observer);
}

Image& TopLevelOf(Image& drawing)
{
    Image& top = drawing.Parent() ? *drawing.Parent() : drawing;
    return top.Container() ? TopLevelOf(*top.Container()) : top;
}

const Image& SheetOf(const Image& drawing)
{
    const Image* parent = drawing.Parent();
    return parent && parent->FileFormat != records::FileFormat::Rzm ? *parent : drawing;
}

Image& SheetOf(Image& drawing)
{
    return &SheetOf(std::as_const(drawing)) == &drawing ? drawing : *drawing.Parent();
}

Job* JobOf(const Image& drawing)
{
    return dynamic_cast<Job*>(drawing.Owner);
}

void CheckPenSetFile(Image& drawing, const WorkingValues& values)
{
    const std::string& penSet = drawing.PenSetFileName;
    drawing.PenSetFound =
        drawing.FileFormat == records::FileFormat::Rzm || platform::FileExists(penSet) ||
        platform::FileExists(platform::JoinPath(values.Folders.Pens, platform::FileNameOf(penSet)));
}

} // namespace shopfloor::jobs
