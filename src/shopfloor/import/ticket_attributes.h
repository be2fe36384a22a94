// What the attributes of a keyword ticket mean for a job, its printer options and its drawings.
// Whatever the ticket does not give stays as the station has it.
#pragma once

#include "tickets/job_ticket.h"

#include <optional>

namespace records {
struct JobHeader;
struct PenSetRecord;
struct PrinterOptions;
struct StoredImage;
} // namespace records

namespace shopfloor {
struct InputValues;
}

namespace shopfloor::importing {

/// One entry of a ticket, as one output prints it. Lengths are in millimetres.
class TicketCell {
public:
    TicketCell(const tickets::CJobTicket& ticket, int entry, int output)
        : ticket_(ticket), entry_(entry), output_(output)
    {}

    /// An output or block attribute; empty when the ticket does not give it.
    [[nodiscard]] tickets::AttributeValue operator[](tickets::TicketAttribute id) const;
    [[nodiscard]] bool Has(tickets::TicketAttribute id) const
    {
        return !(*this)[id].Text().empty();
    }
    /// In 1/400 inch.
    [[nodiscard]] std::optional<int> Length(tickets::TicketAttribute id) const;

private:
    const tickets::CJobTicket& ticket_;
    int entry_;
    int output_;
};

void ApplyTicketJobAttributes(const tickets::CJobTicket& ticket, records::JobHeader& header,
                              records::PrinterOptions& options);
void ApplyTicketOutputAttributes(const TicketCell& cell, records::StoredImage& drawing,
                                 records::PrinterOptions& options);
/// A block of plain text also changes how the station sets such text, which `input` holds.
void ApplyTicketBlockAttributes(const TicketCell& cell, records::StoredImage& drawing,
                                InputValues& input);

/// Whether the stamp is a text, which is printed on a sheet of its own.
[[nodiscard]] bool HasTextSheet(const TicketCell& cell);
void PlaceTextSheet(const TicketCell& cell, records::StoredImage& sheet);

void ApplyTicketPens(std::string_view penTable, records::PenSetRecord& set);

} // namespace shopfloor::importing
