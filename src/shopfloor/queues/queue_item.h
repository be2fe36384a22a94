// What a queue lists of one job, as the queue file stores it, and how that is read from a job file.
#pragma once

#include "records/system_time.h"

#include <string>

namespace shopfloor::jobs {
struct JobFile;
}

namespace shopfloor::queues {

enum class ItemStatus { New = 0, Opened = 1, QueueLink = 3 };

struct QueueItem {
    static constexpr std::size_t StoredSize = 676;

    std::string Path;
    std::string UserName;
    std::string Company;
    std::string Project;
    records::SystemTime FileTime;
    records::SystemTime JobDate; ///< When the job was last printed.
    std::uint32_t DrawingCount = 0;
    std::uint32_t Sets = 0;
    std::string Note;
    ItemStatus Status = ItemStatus::New;
    bool ArchiveJob = false;
    bool Flagged = false; ///< Carried from stored files; it only picks an icon.
    bool Pending =
        false; ///< The job is with the print engine, or its files are yet to be put away.
    std::string Due;

    records::SpareBytes Spare;
    void Describe(records::Layout& layout);
    bool operator==(const QueueItem&) const = default;
};

/// The paper that jobs take, in square feet.
struct QueueAreaSummary {
    double Area = 0;
    double RoundedArea = 0;
    double Share = 0; ///< Three tenths of the area.
    double RoundedShare = 0;

    QueueAreaSummary& operator+=(const QueueAreaSummary& other);
};

/// Leaves the path, the file time, the note and the state alone.
void ReadJobHeaderIntoItem(const jobs::JobFile& file, QueueItem& item);

[[nodiscard]] QueueAreaSummary SummariseArea(const jobs::JobFile& file);

/// Forces every field into its range. A year before 1980 becomes 1980, which means "no date".
[[nodiscard]] records::SystemTime ClampDateTime(records::SystemTime time);
[[nodiscard]] bool IsRealDate(const records::SystemTime& time);
/// With the conversions of `strftime`, after clamping.
[[nodiscard]] std::string FormatItemTime(const records::SystemTime& time,
                                         const std::string& format);
/// In local time; unset for a file that is missing.
[[nodiscard]] records::SystemTime FileTimeOf(const std::string& path);

} // namespace shopfloor::queues
