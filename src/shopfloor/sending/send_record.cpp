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

bool PrintsElsewhere(const SendRecord& record)
{
    return record.kind == ledgerdb::JobKind::MultiMachine;
}

/// The options that the job went with. A job printed on another station comes out where that
/// station's queue puts it: this station's output mode makes no files of it.
records::PrinterOptions OptionsOf(const shell::Station& station, const SendRecord& record)
{
    records::PrinterOptions options = record.options.value_or(station.Values().Printer);
    if (PrintsElsewhere(record) && options.CalsOutMode == records::OutputMode::File)
        options.CalsOutMode = records::OutputMode::Printer;
    return options;
}

/// The sets that a job is booked in: a job printed on another station in those of its run, a sent
/// one in its copies, which are the sets or, when copies are kept per drawing, the most of any
/// marked drawing.
int SetsOf(const shell::Station& station, const jobs::Job& job, const SendRecord& record)
{
    const records::PrinterOptions options = OptionsOf(station, record);
    int sets = std::max(options.Sets, 1);
    if (options.UseCopiesField && !PrintsElsewhere(record)) {
        for (const auto& drawing : job.Drawings())
            sets = std::max(sets, drawing->Visible ? drawing->Copies : 0);
    }
    return sets;
}

void Book(shell::Station& station, const SentJob& sent, const SendRecord& record)
{
    const records::PrinterOptions options = OptionsOf(station, record);
    logs::AccountingCollection accounting(station, sent.header, sent.title, options,
                                          record.destination);
    if (accounting.AcctStartSet(1)) {
        // Where copies are kept per drawing, a print elsewhere puts out each drawing's own; a sent
        // job is each drawing once.
        const bool ownCopies = PrintsElsewhere(record) && options.UseCopiesField;
        int sheets = 0;
        for (const records::Image* drawing : std::views::reverse(sent.drawings)) {
            if (!drawing->Visible)
                continue;
            accounting.AcctAddImage(*drawing, record.kind, drawing->PaperWidth,
                                    drawing->PaperHeight);
            sheets += ownCopies ? drawing->Copies : 1;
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

void RecordSend(shell::Station& station, jobs::Job& job, const SendRecord& record)
{
    if (!station.Values().Log.Logging)
        return;
    NameProject(job);
    SentJob sent{job.Header, job.Title(), job.Path(), {}, SetsOf(station, job, record)};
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
    auto kept = std::make_shared<Kept>(
        Kept{job.Header, job.Title(), job.Path(), {}, SetsOf(station, job, record)});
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
