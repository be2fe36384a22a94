// What the printed report of one logged job says, line by line: the job's order details, then a
// block for each of its drawings. The window only paints it.
#pragma once

#include "shopfloor/jobs/info_text.h"
#include "shopfloor/logs/log_job.h"

#include <string>
#include <vector>

namespace shopfloor::logs {

/// A line of the report: a text at the left, one from the middle and one at the right edge.
struct ReportLine {
    std::string left{};
    std::string middle{};
    std::string right{};
    /// Further lines of a long text are indented by the width of this caption.
    std::string indentLike{};
};

struct JobReport {
    std::vector<ReportLine> job;
    /// Empty for a job without drawings.
    std::string drawingCount;
    /// Four lines for each drawing.
    std::vector<std::vector<ReportLine>> drawings;
};

[[nodiscard]] JobReport JobReportOf(const LogJobHeader& job);

/// What the information bar says of a logged job: what was ordered, what came out, and each
/// drawing as it was printed. The job's file need not exist any more.
[[nodiscard]] jobs::InfoText DescribeLogEntry(const LogJobHeader& job);

/// "No date" for a job that has none.
[[nodiscard]] std::string LoggedTimeText(std::int64_t jobTime, const char* format);
[[nodiscard]] std::string MediaName(records::Media media);
/// The due date, and its time after " - " when there is one.
[[nodiscard]] std::string DueText(const LogJobHeader& job);

/// The lines of a multi-line text: each cut at a line break, the breaks that follow skipped.
[[nodiscard]] std::vector<std::string> SplitLines(std::string_view text);

} // namespace shopfloor::logs
