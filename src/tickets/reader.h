// Reads keyword job tickets; docs/tickets.md describes the format. Nothing here tells the operator.
#pragma once

#include "tickets/job_ticket.h"

namespace tickets {

/// A file that cannot be opened leaves `ticket` as it was. One that holds no ticket makes it a
/// single entry that names the file itself. The ticket keeps its `Units`.
SHOPFLOOR_API ReadResult ReadJobTicketFile(CJobTicket& ticket, const std::string& path);
/// The same for the content of the file at `path`.
ReadResult ReadJobTicket(CJobTicket& ticket, std::string_view text, const std::string& path);

enum class LookupRequest { Copies = 111, Matrix = 112 };

/// Reads one value that stands before the first section, without building a ticket. `value` is the
/// text of "copies" as written, "1" for "matrix", or empty.
SHOPFLOOR_API ReadResult LookupTicketValue(LookupRequest request, std::string& value,
                                           const std::string& path);
SHOPFLOOR_API ReadResult LookupTicketInt(LookupRequest request, int& value,
                                         const std::string& path);

} // namespace tickets
