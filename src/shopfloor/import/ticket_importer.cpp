#include "shopfloor/import/ticket_importer.h"

#include "shopfloor/import/keyword_import.h"
#include "shopfloor/import/plot_control.h"
#include "shopfloor/import/token_import.h"
#include "shopfloor/jobs/job_context.h"

namespace shopfloor::importing {

TicketImporter::TicketImporter(jobs::JobContext& context) : context_(context)
{
    RegisterTokenTicketKeys(context.Config().Tree);
    context.ApplyJdxToImage = [&values = context.Values()](jobs::Job&, records::Image& drawing) {
        ApplyJdxToImage(drawing, values.Printer, values.Input.AsciiConversionParameters);
    };
}

KeywordImport TicketImporter::ImportJobTicketFile(const std::string& path,
                                                  const records::PrinterOptions& options)
{
    return ImportKeywordTicket(context_, path, options, ticketTempCounter_);
}

TokenImport TicketImporter::ImportTokenTicketFile(const std::string& path, const PrintJob& print)
{
    return ImportTokenTicket(context_, path, print, ticketTempCounter_);
}

} // namespace shopfloor::importing
