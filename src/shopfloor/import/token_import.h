// The import of a token ticket; see `TicketImporter::ImportTokenTicketFile`.
#pragma once

#include "shopfloor/import/ticket_importer.h"

namespace shopfloor {
class Settings;
}

namespace shopfloor::importing {

/// Where the sender looks for its status files.
inline const std::string TokenStatusFolderKey = "DEFAULT_DIRECTORIES/TOKENSTATUSPATH";
/// Where "TEMPLATE.LBL" lies, and the labels that are made of it.
inline const std::string TokenLabelFolderKey = "DEFAULT_DIRECTORIES/TOKENLABELPATH";

void RegisterTokenTicketKeys(Settings& settings);

[[nodiscard]] TokenImport ImportTokenTicket(jobs::JobContext& context, const std::string& path,
                                            const PrintJob& print, int& tempCounter);

} // namespace shopfloor::importing
