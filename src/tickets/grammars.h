// The keywords whose values are sequences of sub-keywords with arguments. Each takes a normalised
// value. Unknown sub-keywords are skipped, and one whose arguments run out is dropped.
#pragma once

#include "tickets/section.h"

namespace tickets {

void ParseTicketAscii(std::string_view value, Section& section);
void ParseTicketFlagSheet(std::string_view value, Section& section);
void ParseTicketCalcomp(std::string_view value, Section& section);
void ParseTicketCopyMatrix(std::string_view value, Section& section);
void ParseTicketFold(std::string_view value, Section& section);
void ParseTicketPens(std::string_view value, Section& section);
void ParseTicketZoom(std::string_view value, Section& section);
void ParseTicketShift(std::string_view value, Section& section);
void ParseTicketStamp(std::string_view value, Section& section);
void ParseTicketCutMethod(std::string_view value, Section& section);
void ParseTicketStrip(std::string_view value, Section& section, TicketAttribute leading,
                      TicketAttribute trailing);
void ParseTicketHpgl(std::string_view value, Section& section, TicketAttribute spEof,
                     TicketAttribute origin, TicketAttribute plotterType);

} // namespace tickets
