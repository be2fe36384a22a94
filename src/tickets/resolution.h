// Builds a ticket's grid from the sections of its file.
#pragma once

#include "tickets/job_ticket.h"
#include "tickets/section.h"

namespace tickets {

/// What stands outside the sections becomes the ticket's attributes and defaults. With "matrix" the
/// grid is all blocks by all outputs. Without it, each output that lists only known blocks is one
/// entry, into which those blocks are merged. `ticket` must be clear, and in millimetres.
void ResolveJobTicket(TicketSections sections, CJobTicket& ticket);

} // namespace tickets
