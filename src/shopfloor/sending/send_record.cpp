#include "shopfloor/sending/send_record.h"

#include "platform/text.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/logs/accounting_collection.h"
#include "shopfloor/shell/station.h"

#include <algorithm>
#include <ranges>

namespace shopfloor::sending {
namespace {

constexpr std::size_t LongestProject = 79;

std::vector<const records::StoredImage*> LogDrawings(const jobs::Job& job)
{
    std::vector<const records::StoredImage*> all;
    for (const auto& drawing : job.Drawings())
        all.push_back(drawing.get());
    return all;
}

} // namespace

int CopiesOfSend(const shell::Station& station, const jobs::Job& job)
{
    const records::PrinterOptions& options = station.Values().Printer;
    int copies = std::max(options.Sets, 1);
    if (options.UseCopiesField) {
        for (const auto& drawing : job.Drawings())
            copies = std::max(copies, drawing->Visible ? drawing->Copies : 0);
    }
    return copies;
}

void RecordSend(shell::Station& station, jobs::Job& job, const SendRecord& record)
{
    if (!station.Values().Log.Logging)
        return;
    const int copies = CopiesOfSend(station, job);
    if (job.Header.Project.empty())
        job.Header.Project = platform::CutUtf8(job.Title(), LongestProject);

    logs::AccountingCollection accounting(station, job.Header, job.Title(),
                                          station.Values().Printer, records::Destination::None);
    if (accounting.AcctStartSet(1)) {
        int sheets = 0;
        for (const auto& drawing : std::views::reverse(job.Drawings())) {
            if (!drawing->Visible)
                continue;
            accounting.AcctAddImage(*drawing, record.kind, drawing->PaperWidth,
                                    drawing->PaperHeight);
            ++sheets;
        }
        accounting.AcctSetRecordType(record.kind, copies, sheets);
        return;
    }
    accounting.AddJob({.drawings = LogDrawings(job),
                       .jobPath = job.Path(),
                       .sets = copies,
                       .kind = record.entry,
                       .transferStarted = record.transferStarted,
                       .packedForTransfer = record.packed});
}

} // namespace shopfloor::sending
