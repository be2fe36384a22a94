// Reads the input as a keyword ticket, and its pen tables in inches.
#include "platform/bytes.h"
#include "tickets/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tickets::TicketAttribute;
    tickets::CJobTicket ticket;
    ticket.SetTicketValue(TicketAttribute::Units, 1);
    tickets::ReadJobTicket(ticket, platform::AsText({data, size}), "in/t.jt");
    for (int entry = 0; entry < ticket.CountEntries(); ++entry)
        static_cast<void>(ticket.GetBlockValue(entry, 0, TicketAttribute::PenTable));
    return 0;
}
