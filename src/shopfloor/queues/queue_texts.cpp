#include "shopfloor/queues/queue_texts.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "records/file_size_text.h"
#include "uistrings/queues.h"

#include <set>

namespace shopfloor::queues {
namespace {

const std::string TimeFormat = "%x %I:%M %p";

auto Chronological(const records::SystemTime& stored)
{
    const records::SystemTime time = ClampDateTime(stored);
    return std::array{time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second};
}

} // namespace

ColumnHeading HeadingOf(Column column)
{
    switch (column) {
    case Column::Name: return {msg::QueueJobColumn, msg::QueueJobColumnHelp};
    case Column::Company: return {msg::QueueCompanyColumn, msg::QueueCompanyColumnHelp};
    case Column::FileTime: return {msg::QueueReceivedColumn, msg::QueueReceivedColumnHelp};
    case Column::Due: return {msg::QueueDueColumn, msg::QueueDueColumnHelp};
    case Column::JobDate: return {msg::QueuePrintedColumn, msg::QueuePrintedColumnHelp};
    case Column::Sets: return {msg::QueueSetsColumn, msg::QueueSetsColumnHelp};
    case Column::Drawings: return {msg::QueueDrawingsColumn, msg::QueueDrawingsColumnHelp};
    case Column::Note: break;
    }
    return {msg::QueueNoteColumn, msg::QueueNoteColumnHelp};
}

std::string ColumnText(const QueueItem& item, Column column)
{
    switch (column) {
    case Column::Name: return platform::FileNameOf(item.Path);
    case Column::Company: return item.Company;
    case Column::FileTime: return FormatItemTime(item.FileTime, TimeFormat);
    case Column::Due: return item.Due;
    case Column::JobDate:
        return IsRealDate(item.JobDate) ? FormatItemTime(item.JobDate, TimeFormat)
                                        : msg::QueueNotPrinted().text;
    case Column::Sets: return std::to_string(item.Sets);
    case Column::Drawings: return std::to_string(item.DrawingCount);
    case Column::Note: break;
    }
    return item.Note;
}

bool CompareQueueItems(const QueueItem& first, const QueueItem& second, Column column)
{
    switch (column) {
    case Column::FileTime: return Chronological(first.FileTime) < Chronological(second.FileTime);
    case Column::JobDate: return Chronological(first.JobDate) < Chronological(second.JobDate);
    case Column::Sets: return first.Sets > second.Sets;
    case Column::Drawings: return first.DrawingCount > second.DrawingCount;
    default:
        return platform::CompareNoCase(ColumnText(first, column), ColumnText(second, column)) < 0;
    }
}

std::string_view ItemIcon(const QueueItem& item)
{
    if (item.Status == ItemStatus::QueueLink)
        return "queue";
    if (IsRealDate(item.JobDate))
        return "print";
    if (item.Status == ItemStatus::New)
        return "job-new";
    return item.Flagged ? "warning" : item.ArchiveJob ? "archive" : "job";
}

std::string TitleOf(const Queue& queue)
{
    constexpr std::string_view Gap = "    ";
    if (!queue.Modes().AutoPrint)
        return platform::Join({queue.Path(), msg::QueueNotPrinting().text}, Gap);

    const QueueSettings& settings = queue.Settings();
    return platform::Join(
        {queue.Path(), LoadPlotterTypeName(settings.DefaultPrinter),
         fmt::format("{}  {}", msg::QueuePriority.wording, settings.Priority),
         (settings.Banner.AttachEnabled ? msg::QueueLabelOn : msg::QueueLabelOff)().text,
         (settings.Banner.Enabled ? msg::QueueBannerOn : msg::QueueBannerOff)().text,
         (settings.EnableBroadcast ? msg::QueueShared : msg::QueueNotShared)().text},
        Gap);
}

std::array<std::string, 3> SelectionStatus(const Queue& queue, const std::vector<ItemId>& selection)
{
    const std::set<ItemId> selected(selection.begin(), selection.end());
    QueueAreaSummary sum;
    for (const auto& job : queue.Jobs()) {
        if (selected.empty() || selected.contains(job->id))
            sum += job->area;
    }

    const std::size_t count = queue.Jobs().size();
    if (const ListedJob* job = selection.size() == 1 ? queue.Find(selection.front()) : nullptr) {
        const auto file = platform::GetFileInfo(job->item.Path);
        return {msg::QueueJobArea(job->item.Path, platform::LocalNumber(sum.Area, 1),
                                  platform::LocalNumber(sum.Share, 1), sum.RoundedArea,
                                  sum.RoundedShare)
                    .text,
                msg::QueuePosition(queue.IndexOf(job->id) + 1, count).text,
                file ? records::FileSizeText(file->size) : ""};
    }
    return {msg::QueueTotalArea(platform::LocalNumber(sum.Area, 1),
                                platform::LocalNumber(sum.Share, 1), sum.RoundedArea,
                                sum.RoundedShare)
                .text,
            selection.empty() ? "" : msg::QueueSelectionCount(selection.size(), count).text, ""};
}

} // namespace shopfloor::queues
