// The four accounting reports as XML, for the pages that show them: sets week by week, and sets by
// company, by project and by account. One writer serves the main program and the report control.
#pragma once

#include "ledgerdb/database.h"
#include "platform/clock.h"

#include <string>
#include <vector>

namespace ledgerdb::reports {

enum class ReportKind { Weekly, Company, Project, Account };

/// "Weekly.xml", "Company.xml", "Project.xml", "AccountId.xml".
[[nodiscard]] std::string ReportFileName(ReportKind kind);
/// The page beside it that shows it: "weekly.html" and the like.
[[nodiscard]] std::string ReportPageName(ReportKind kind);

/// Opens an accounting file for reading only; throws DatabaseError when it is none.
[[nodiscard]] Database OpenForReading(const std::string& path);

struct Week {
    platform::SystemTime first; ///< A date; the time is midnight.
    platform::SystemTime last;
};

/// Weeks end on a Saturday, and the last ends with the month.
[[nodiscard]] std::vector<Week> WeeksOfMonth(int year, int month);

/// The report's bytes: ISO-8859-1, with character references for the rest. Throws DatabaseError,
/// or platform::Error when the database holds nothing to report.
[[nodiscard]] std::string ReportXml(ReportKind kind, Database& database,
                                    const std::string& databasePath);

/// Writes the report into `xmlPath` whole, or throws and leaves an older file as it was.
void WriteReport(ReportKind kind, const std::string& databasePath, const std::string& xmlPath);

} // namespace ledgerdb::reports
