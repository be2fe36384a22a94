#include "plotengine/spool/set_list.h"

#include "plotengine/print/drawing_files.h"
#include "plotengine/spool/accounting_records.h"

#include <fmt/format.h>

namespace plotengine {
namespace {

using records::DeviceJobFlags;
using records::SetKind;

constexpr int PrintPriority = 2;
constexpr int CopyPriority = 3;

enum class Step { Print, Wait, Finished };

/// Makes the drawing that prints next the current one.
Step AdvanceByCopies(SET_BLOCK& set)
{
    for (std::size_t index = set.current.value_or(0); index < set.drawings.size(); ++index) {
        if (set.drawings[index].copiesLeft > 0) {
            --set.drawings[index].copiesLeft;
            set.current = index;
            return Step::Print;
        }
    }
    return set.state == SetState::Open ? Step::Wait : Step::Finished;
}

Step AdvanceByPasses(SET_BLOCK& set)
{
    const std::size_t next = set.current ? *set.current + 1 : 0;
    if (next == set.drawings.size()) {
        if (set.state == SetState::Open)
            return Step::Wait;
        ++set.passesCompleted;
        if (--set.passesLeft == 0)
            return Step::Finished;
    }
    set.current = next % set.drawings.size();
    return Step::Print;
}

bool IsLastOfItsDrawing(const SET_BLOCK& set)
{
    return set.settings.PerDrawingCopies ? set.drawings[*set.current].copiesLeft == 0
                                         : set.passesLeft == 1;
}

bool IsLastSheet(const SET_BLOCK& set)
{
    const auto stillPrints = [&](const SetDrawing& drawing) {
        return drawing.image.Visible && (!set.settings.PerDrawingCopies || drawing.copiesLeft > 0);
    };
    return set.state == SetState::Closed && IsLastOfItsDrawing(set) &&
           std::ranges::none_of(std::span(set.drawings).subspan(*set.current + 1), stillPrints);
}

std::string DurationText(std::int64_t seconds)
{
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void UpdateTimeTexts(SET_BLOCK& set)
{
    // About what the sheet that is being made adds.
    constexpr int SheetSeconds = 15;
    const std::int64_t elapsed = std::max<std::int64_t>(
        std::chrono::floor<std::chrono::seconds>(platform::Now() - set.created).count(), 0);
    set.elapsedText = DurationText(elapsed);
    if (set.sheetsPrinted > 0 && set.totalSheets >= set.sheetsPrinted)
        set.timeLeftText = DurationText((set.totalSheets - set.sheetsPrinted) *
                                        (elapsed + SheetSeconds) / set.sheetsPrinted);
}

/// A copy job's drawings bring what was chosen at the scanner.
void TakeCopyChoices(SheetOrder& order, bool lastOfItsDrawing)
{
    order.set.Options.DrawerMode = order.drawing.CopyDrawer;
    order.set.AllowRotation = order.drawing.CopyMayRotate;
    order.drawing.LastCopySheet = order.set.Kind == SetKind::Copy && lastOfItsDrawing;
}

SheetOrder OrderOf(SET_BLOCK& set, bool first)
{
    const SetDrawing& current = set.drawings[*set.current];
    const records::Image& image = current.image;
    set.mediaText = records::LoadMediaTypeName(image.Media);
    set.sizeText = fmt::format("{:2.1f} x {:2.1f}in", image.PaperWidth / double{records::BaseDpi},
                               image.PaperHeight / double{records::BaseDpi});
    UpdateTimeTexts(set);

    const auto sheetsLeft = std::min<std::int64_t>(set.totalSheets - set.sheetsPrinted, INT32_MAX);
    SheetOrder order{.setId = set.id,
                     .set = set.settings,
                     .drawing = image,
                     .progress = {set.passesCompleted, set.passesLeft, set.sheetsPrinted,
                                  static_cast<int>(sheetsLeft), set.createdText, set.elapsedText,
                                  set.timeLeftText},
                     .sources = std::exchange(set.newSources, {}),
                     .files = current.files,
                     .notice = set.notice.Notice()};
    SetBits(order.flags, DeviceJobFlags::FirstSheet, first);
    SetBits(order.flags, DeviceJobFlags::LastSheet, IsLastSheet(set));
    if (order.set.Kind != SetKind::Print)
        TakeCopyChoices(order, IsLastOfItsDrawing(set));

    // Copies are counted here, so nothing further on may multiply them.
    order.set.Options.UseCopiesField = false;
    order.set.Options.Sets = order.drawing.Copies = 1;
    return order;
}

void Number(records::Image& drawing, int sheet, int counter)
{
    drawing.SheetNumber = sheet;
    drawing.PrintCounter = counter;
    for (const auto& member : drawing.Members())
        Number(*member, sheet, counter);
}

} // namespace

SET_BLOCK* SetList::FindUniqueId(std::uint32_t id)
{
    const auto set = std::ranges::find(sets_, id, &SET_BLOCK::id);
    return set == sets_.end() ? nullptr : &*set;
}

void SetList::AddSet(std::uint32_t id, records::PRINTING_SET settings)
{
    SET_BLOCK& set = sets_.emplace_back();
    set.id = id;
    set.priority = settings.Kind == SetKind::Copy ? CopyPriority : PrintPriority;
    set.passesLeft = std::max(settings.SetCopies, 0);
    set.created = platform::Now();
    set.createdText = platform::FormatTime(platform::ToLocal(set.created), "%H:%M:%S");
    set.notice = notices_.Join(NoticeTarget::Of(settings.Options));
    set.settings = std::move(settings);
}

void SetList::AddImagetoSet(std::uint32_t id, records::Image drawing)
{
    SET_BLOCK* const set = FindUniqueId(id);
    if (set == nullptr)
        return;
    Number(drawing, static_cast<int>(set->drawings.size()) + 1, 1);
    const int copies = std::max(drawing.Copies, 0);
    if (drawing.Visible)
        set->totalSheets +=
            set->settings.PerDrawingCopies ? copies : std::max(set->settings.SetCopies, 0);
    set->newSources.push_back(drawing.FileName);
    for (const auto& member : drawing.Members())
        set->newSources.push_back(member->FileName);

    // A file may be in the set twice, and must last until both have printed.
    const auto twin = std::ranges::find_if(set->drawings, [&](const SetDrawing& other) {
        return other.image.FileName == drawing.FileName && other.image.KeepFile == drawing.KeepFile;
    });
    auto files =
        twin != set->drawings.end() ? twin->files : std::make_shared<DrawingFiles>(drawing);
    set->drawings.push_back({std::move(drawing), copies, std::move(files)});
}

void SetList::EndSet(std::uint32_t id)
{
    if (SET_BLOCK* const set = FindUniqueId(id); set && set->state == SetState::Open)
        set->state = SetState::Closed;
}

void SetList::CancelSet(std::uint32_t id)
{
    EndSet(id);
    if (SET_BLOCK* const set = FindUniqueId(id)) {
        set->passesLeft = 0;
        set->cancelled = true;
    }
}

void SetList::DestroySet(std::uint32_t id)
{
    const auto set = std::ranges::find(sets_, id, &SET_BLOCK::id);
    if (set == sets_.end())
        return;
    if (set == sets_.begin())
        set->state = SetState::ToBeRemoved;
    else
        Remove(set, false);
}

void SetList::DestroyAll()
{
    while (!sets_.empty()) {
        const SET_BLOCK& set = sets_.front();
        Remove(sets_.begin(),
               set.state == SetState::Closed && set.sheetsPrinted == set.totalSheets);
    }
}

void SetList::Hold(std::uint32_t id)
{
    if (SET_BLOCK* const set = FindUniqueId(id)) {
        set->held = true;
        if (const auto& notice = set->notice.Notice())
            notice->Fail();
    }
}

std::optional<SheetOrder> SetList::ChooseSheet()
{
    for (;;) {
        auto chosen = sets_.end();
        for (auto next = sets_.begin(); next != sets_.end();) {
            const auto set = next++;
            const bool empty = set->drawings.empty();
            if (set->state == SetState::ToBeRemoved || (empty && set->state == SetState::Closed))
                Remove(set, false);
            else if (!empty && !set->held &&
                     (chosen == sets_.end() || set->priority > chosen->priority))
                chosen = set;
        }
        if (chosen == sets_.end())
            return std::nullopt;

        const bool first = !chosen->current;
        const Step step = chosen->passesLeft == 0             ? Step::Finished
                          : chosen->settings.PerDrawingCopies ? AdvanceByCopies(*chosen)
                                                              : AdvanceByPasses(*chosen);
        if (step == Step::Finished) {
            Remove(chosen, true);
            continue;
        }
        sets_.splice(sets_.begin(), sets_, chosen);
        return step == Step::Print ? std::optional(OrderOf(*chosen, first)) : std::nullopt;
    }
}

void SetList::SheetPrinted(const SheetOrder& order, const records::ODBC_COLLECT* account)
{
    SET_BLOCK* const set = FindUniqueId(order.setId);
    if (set == nullptr || account == nullptr)
        return;
    SetDrawing& drawing = set->drawings[*set->current];
    Number(drawing.image, drawing.image.SheetNumber, drawing.image.PrintCounter + 1);
    ++set->sheetsPrinted;
    if (set->settings.PerDrawingCopies && drawing.copiesLeft == 0)
        ++set->passesCompleted;
    CalcTotals(*account, set->totals);
    set->totals.Originals += set->accountedFiles.insert(account->FileName).second;
    UpdateTimeTexts(*set);
}

void SetList::Remove(MasterList::iterator set, bool ranToItsEnd)
{
    const bool printed = ranToItsEnd && !set->cancelled && !set->held && set->sheetsPrinted > 0;
    ended_.push_back({set->id, !printed && !set->held, SetAccount(*set)});
    // The queue may delete the job's files when it is told, so the set lets go of them first.
    NoticeHold notice = std::move(set->notice);
    sets_.erase(set);
    if (printed)
        notice.Printed();
}

} // namespace plotengine
