#include "shopfloor/sending/send_record.h"

#include "platform/text.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/logs/accounting_collection.h"
#include "shopfloor/shell/station.h"

#include <algorithm>
#include <memory>
#include <ranges>

namespace shopfloor::sending {
namespace {

constexpr std::size_t LongestProject = 79;

/// What the books take of a sent job.
struct SentJob {
    const records::JobHeader& header;
    std::string title;
    std::string path;
    std::vector<const records::Image*> drawings; ///< In job order.
    int copies = 1;
};

/// A job without a project is booked under its title.
void NameProject(jobs::Job& job)
{
    if (job.Header.Project.empty())
        job.Header.Project = platform::CutUtf8(job.Title(), LongestProject);
}

/// The options that the job went with.
const records::PrinterOptions& OptionsOf(const shell::Station& station, const SendRecord& record)
{
    return record.options ? *record.options : station.Values().Printer;
}

void Book(shell::Station& station, const SentJob& sent, const SendRecord& record)
{
    logs::AccountingCollection accounting(station, sent.header, sent.title,
                                          OptionsOf(station, record), record.destination);
    if (accounting.AcctStartSet(1)) {
        int sheets = 0;
        for (const records::Image* drawing : std::views::reverse(sent.drawings)) {
            if (!drawing->Visible)
                continue;
            accounting.AcctAddImage(*drawing, record.kind, drawing->PaperWidth,
                                    drawing->PaperHeight);
            ++sheets;
        }
        accounting.AcctSetRecordType(record.kind, sent.copies, sheets);
        return;
    }
    accounting.AddJob({.drawings = {sent.drawings.begin(), sent.drawings.end()},
                       .jobPath = sent.path,
                       .sets = sent.copies,
                       .kind = record.entry,
                       .transferStarted = record.transferStarted,
                       .packedForTransfer = record.packed});
}

} // namespace

int CopiesOfSend(const records::PrinterOptions& options, const jobs::Job& job)
{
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
    NameProject(job);
    SentJob sent{
        job.Header, job.Title(), job.Path(), {}, CopiesOfSend(OptionsOf(station, record), job)};
    for (const auto& drawing : job.Drawings())
        sent.drawings.push_back(drawing.get());
    Book(station, sent, record);
}

std::function<void()> RecordSendLater(shell::Station& station, jobs::Job& job,
                                      const SendRecord& record)
{
    if (station.Values().Log.Logging)
        NameProject(job);
    // Copies of what the books take, which stand when the job has gone with its window.
    struct Kept {
        records::JobHeader header;
        std::string title;
        std::string path;
        std::vector<records::Image> drawings;
        int copies;
    };
    auto kept = std::make_shared<Kept>(Kept{
        job.Header, job.Title(), job.Path(), {}, CopiesOfSend(OptionsOf(station, record), job)});
    kept->drawings.reserve(job.Drawings().size());
    for (const auto& drawing : job.Drawings())
        kept->drawings.push_back(*drawing);
    return [&station, kept, record] {
        if (!station.Values().Log.Logging)
            return;
        SentJob sent{kept->header, kept->title, kept->path, {}, kept->copies};
        for (const records::Image& drawing : kept->drawings)
            sent.drawings.push_back(&drawing);
        Book(station, sent, record);
    };
}

} // namespace shopfloor::sending
