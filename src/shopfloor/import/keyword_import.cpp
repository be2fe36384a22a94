#include "shopfloor/import/keyword_import.h"

#include "graphics/pens/pen_document.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "shopfloor/import/block_files.h"
#include "shopfloor/import/problems.h"
#include "shopfloor/import/ticket_attributes.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/settings/contact_defaults.h"

#include <fmt/format.h>

namespace shopfloor::importing {
namespace {

using Id = tickets::TicketAttribute;
using tickets::CJobTicket;

/// Makes the jobs of one ticket.
class JobMaker {
public:
    JobMaker(jobs::JobContext& context, const CJobTicket& ticket, const std::string& path,
             Problems& problems, int& tempCounter)
        : context_(context),
          ticket_(ticket),
          path_(path),
          files_(ticket, path),
          problems_(problems),
          tempCounter_(tempCounter)
    {}

    /// Gives the job's file. Throws when that cannot be written.
    std::string MakeJob(int output, records::PrinterOptions& options)
    {
        jobs::Job job(context_);
        // The ticket names its own customer: none of the default customer's texts stay.
        ClearCustomer(context_.Values().CustomDefaults, job.Header);
        ApplyTicketJobAttributes(ticket_, job.Header, options);
        for (int entry = 0; entry < ticket_.CountEntries(); ++entry) {
            problems_.Attempt([&] {
                AddDrawing(job, files_.Gather(entry), {ticket_, entry, output}, options);
            });
        }
        const std::string jobFile = platform::WithExtension(path_, "") +
                                    (ticket_.IsMatrix() ? std::to_string(output) : "") + ".JOB";
        // Only as a copy, because a job that ends takes the lock from the folder of its file.
        job.SaveCopy(jobFile, {.OutputJobExtension = {}, .PrinterOptions = options});
        return jobFile;
    }

private:
    void AddDrawing(jobs::Job& job, const std::string& file, const TicketCell& cell,
                    records::PrinterOptions& options)
    {
        records::Image& drawing = AddPrintableFile(job, file);
        ApplyTicketOutputAttributes(cell, drawing, options);
        ApplyTicketBlockAttributes(cell, drawing, context_.Values().Input);
        if (HasTextSheet(cell)) {
            const std::string text = NextTempFile(".ASC");
            platform::ReplaceFile(text, cell[Id::StampText].Text());
            PlaceTextSheet(cell, AddPrintableFile(job, text));
        }
        if (cell[Id::Pens].As<tickets::Choice>() == tickets::Choice::Detailed)
            drawing.PenSetFileName = CreateTicketPenFile(cell[Id::PenTable].Text());
    }

    std::string CreateTicketPenFile(const std::string& penTable)
    {
        const WorkingValues& values = context_.Values();
        auto set = graphics::NewPenSet(values.Printer.ScalePens, values.PenMapping);
        ApplyTicketPens(penTable, set);
        const std::string file = NextTempFile(".PEN");
        platform::ReplaceFile(file, records::Encode(set));
        return file;
    }

    /// A name that is taken may belong to a job of an earlier run.
    std::string NextTempFile(std::string_view extension)
    {
        std::string file;
        do {
            file = platform::JoinPath(platform::FolderOf(path_),
                                      fmt::format("Temp{:04}{}", tempCounter_++, extension));
        } while (platform::FileExists(file));
        return file;
    }

    jobs::JobContext& context_;
    const CJobTicket& ticket_;
    const std::string& path_;
    BlockFiles files_;
    Problems& problems_;
    int& tempCounter_;
};

} // namespace

KeywordImport ImportKeywordTicket(jobs::JobContext& context, const std::string& ticketPath,
                                  const records::PrinterOptions& options, int& tempCounter)
{
    const std::string path = platform::AbsolutePath(ticketPath);
    Problems problems(path);
    CJobTicket ticket;
    const tickets::ReadResult read = ticket.ReadFile(path);
    if (read == tickets::ReadResult::NotOpened)
        problems.Add("The ticket cannot be read.");
    else if (ticket.CountEntries() == 0)
        problems.Add("No output of the ticket includes a block that it defines.");

    // A queue reads a ticket only once its folder has been quiet for a while, so whatever it
    // holds by then is all that will come.
    if (read == tickets::ReadResult::CutShort)
        platform::LogWarning(fmt::format("The ticket {} is incomplete: it has no \"endticket\", "
                                         "and its last keyword is not read.",
                                         path));

    KeywordImport result{{}, options, {}};
    JobMaker maker(context, ticket, path, problems, tempCounter);
    // Without a matrix there is one output at most.
    for (int output = 0; output < ticket.CountOutputs(); ++output) {
        result.options = options;
        problems.Attempt([&] { result.jobFiles.push_back(maker.MakeJob(output, result.options)); });
    }
    result.problem = problems.First();
    return result;
}

} // namespace shopfloor::importing
