// Reads keyword job tickets; docs/tickets.md describes the format. Nothing here tells the operator.
#pragma once

#include "tickets/job_ticket.h"

namespace tickets {

/// A matrix has a cell for each block in each output, so that a few kilobytes could ask for
/// gigabytes. No shop's ticket comes near this: 512 drawings in 512 sets.
inline constexpr std::size_t MaxMatrixCells = 512 * 512;

/// A file that cannot be opened, or a matrix of more cells, gives NotOpened and leaves `ticket`
/// as it was. One that holds no ticket makes it a single entry that names the file itself. The
/// ticket keeps its `Units`.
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
