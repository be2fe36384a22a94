// Custom query files, as an operator or another station may leave them in the query folder: read,
// run against a month's database of the station's own making, and shown. Whatever the file names,
// the query fails cleanly or gives a page in which no text of the file or the database is markup.
#include "ledgerdb/manager.h"
#include "ledgerdb/reports/custom_query.h"
#include "ledgerdb/reports/report_writer.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace ledgerdb;

/// A text that a page must show as text, never run.
constexpr std::string_view Hostile = "</td><script>alert(1)</script>";

/// A month with a few sets whose texts hold markup, quotes and SQL.
class Month {
public:
    Month()
    {
        AccountingDbManager manager(path_);
        if (!manager.IsOpen())
            std::abort();
        for (int i = 0; i < 3; ++i) {
            manager.job = {};
            manager.job.JobId = 100 + i;
            manager.job.Company = i == 1 ? "R&D \"Big\" <Co>" : std::string(Hostile);
            manager.job.Project = "x'); DROP TABLE SetAccounting; --";
            manager.job.Comment = "C:\\JOBS\\A.PLT";
            manager.job.NumberOfSheets = 1 + i;
            if (!manager.Add())
                std::abort();
        }
    }

    const std::string& Path() const { return path_; }

private:
    platform::TemporaryPath folder_ =
        platform::TemporaryPath::NewFolder(std::filesystem::temp_directory_path().string());
    std::string path_ = platform::JoinPath(folder_.Path(), "4-2005.MDB");
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Month month;
    static Database reader = reports::OpenForReading(month.Path());
    static const reports::PaperNames papers;

    reports::CustomQuery query;
    static_cast<void>(reports::ReadQueryFile({reinterpret_cast<const char*>(data), size}, query));
    // The file's own database may be anywhere; this one has texts to escape.
    query.databasePath = month.Path();
    reports::QueryRows rows;
    try {
        rows = reports::RunQuery(query, reader, papers);
    } catch (const platform::Error&) {
        // an unknown column, or one that the join lacks
    }
    const std::string page = platform::ToLower(reports::QueryPage(query, rows));
    if (page.find("<script") != std::string::npos)
        std::abort();
    return 0;
}
