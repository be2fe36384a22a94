// The import of a keyword ticket; see `TicketImporter::ImportJobTicketFile`.
#pragma once

#include "shopfloor/import/ticket_importer.h"

namespace shopfloor::importing {

[[nodiscard]] KeywordImport ImportKeywordTicket(jobs::JobContext& context, const std::string& path,
                                                const records::PrinterOptions& options,
                                                int& tempCounter);

} // namespace shopfloor::importing
