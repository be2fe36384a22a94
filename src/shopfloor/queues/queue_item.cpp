#include "shopfloor/queues/queue_item.h"

#include "platform/files.h"
#include "platform/text.h"
#include "records/layout.h"
#include "shopfloor/jobs/job_file.h"

#include <cmath>

namespace shopfloor::queues {
namespace {

constexpr int NoDateYear = 1980;
constexpr std::size_t DueWidth = 40;
constexpr double InchesPerFoot = 12;
constexpr double ShareOfArea = 0.3;

/// Less than a tenth of a square foot is not charged.
double RoundUp(double area)
{
    return std::floor(area + 0.9);
}

/// Whole inches only.
double Feet(int dots, int resolution)
{
    return resolution > 0 ? (dots / resolution) / InchesPerFoot : 0;
}

} // namespace

void QueueItem::Describe(records::Layout& layout)
{
    layout.Path(8, Path);
    layout.Text(268, 80, UserName);
    layout.Text(348, 80, Company);
    layout.Text(428, 80, Project);
    layout.Part(508, FileTime);
    layout.Part(524, JobDate);
    layout.U32(540, DrawingCount);
    layout.U32(544, Sets);
    layout.Text(548, 80, Note);
    layout.I32(628, Status);
    layout.U8(632, ArchiveJob);
    layout.U8(633, Flagged);
    layout.U8(634, Pending);
    layout.Text(636, DueWidth, Due);
}

QueueAreaSummary& QueueAreaSummary::operator+=(const QueueAreaSummary& other)
{
    Area += other.Area;
    RoundedArea += other.RoundedArea;
    Share += other.Share;
    RoundedShare += other.RoundedShare;
    return *this;
}

void ReadJobHeaderIntoItem(const jobs::JobFile& file, QueueItem& item)
{
    const records::JobHeader& header = file.Blocks.Header;
    item.UserName = header.Contact;
    item.Company = header.Company;
    item.Project = header.Project;
    item.JobDate = ClampDateTime(header.PrintTime);
    item.DrawingCount = static_cast<std::uint32_t>(
        std::ranges::count(file.Drawings, false, &jobs::DrawingRecord::IsMember));
    item.Sets = static_cast<std::uint32_t>(header.AdditionalSetCount) + 1;
    item.ArchiveJob = header.ArchiveJob;

    item.Due.clear();
    if (!header.DateDue.empty() || !header.TimeDue.empty())
        item.Due = platform::CutUtf8(header.DateDue + " - " + header.TimeDue, DueWidth - 1);
}

QueueAreaSummary SummariseArea(const jobs::JobFile& file)
{
    const bool countsCopies =
        file.HeaderLength >= records::JobHeader::StoredSize && file.Blocks.Header.UseCopies;
    double area = 0;
    for (const jobs::DrawingRecord& record : file.Drawings) {
        const records::StoredImage& drawing = record.Drawing;
        if (drawing.Visible) {
            area += Feet(drawing.PaperWidth, drawing.PaperHorzDPI) *
                    Feet(drawing.PaperHeight, drawing.PaperVertDPI) *
                    (countsCopies ? drawing.Copies : 1);
        }
    }
    return {area, RoundUp(area), ShareOfArea * area, RoundUp(ShareOfArea * area)};
}

records::SystemTime ClampDateTime(records::SystemTime time)
{
    const auto within = [](int value, int least, int most) {
        return value < least || value > most ? least : value;
    };
    return {.Year = std::max(time.Year, NoDateYear),
            .Month = std::clamp(time.Month, 1, 12),
            .DayOfWeek = std::clamp(time.DayOfWeek, 1, 7),
            .Day = within(time.Day, 1, 31),
            .Hour = within(time.Hour, 0, 23),
            .Minute = within(time.Minute, 0, 59),
            .Second = within(time.Second, 0, 59),
            .Milliseconds = within(time.Milliseconds, 0, 1000)};
}

bool IsRealDate(const records::SystemTime& time)
{
    return time.Year > NoDateYear;
}

std::string FormatItemTime(const records::SystemTime& time, const std::string& format)
{
    const records::SystemTime valid = ClampDateTime(time);
    const auto word = [](int value) { return static_cast<std::uint16_t>(value); };
    return platform::FormatTime({.year = word(valid.Year),
                                 .month = word(valid.Month),
                                 .day = word(valid.Day),
                                 .hour = word(valid.Hour),
                                 .minute = word(valid.Minute),
                                 .second = word(valid.Second)},
                                format);
}

records::SystemTime FileTimeOf(const std::string& path)
{
    const auto info = platform::GetFileInfo(path);
    if (!info)
        return {};
    const platform::SystemTime local = platform::ToLocal(info->modified);
    return {local.year, local.month,  local.dayOfWeek + 1, local.day,
            local.hour, local.minute, local.second};
}

} // namespace shopfloor::queues
