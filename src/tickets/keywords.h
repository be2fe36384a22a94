// What each keyword that sets attributes does to the section that it stands in.
#pragma once

#include "tickets/section.h"

namespace tickets {

/// `keyword` is in lower case and `value` normalised. Unknown keywords have no effect, nor have
/// "comment", "copyright", "creationappl", "includeform", "longplot", "overlayform", "pagerange",
/// "pageinsert", "pageremove", "underlayblock" and "underlayform".
void CommitTicketKeyword(std::string_view keyword, const std::string& value,
                         const std::string& ticketFolder, Section& section);

} // namespace tickets
