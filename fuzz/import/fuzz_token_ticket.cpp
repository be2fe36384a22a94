// Reads the input as a token ticket, and as the two kinds of file that refer to other files.
#include "platform/bytes.h"
#include "shopfloor/delivery/references.h"
#include "shopfloor/import/token_ticket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace shopfloor;
    const std::string_view text = platform::AsText({data, size});
    static_cast<void>(importing::StatusLine(importing::ParseTokenTicket(text), false));
    static_cast<void>(delivery::CollectBatchCopyFiles(text));
    static_cast<void>(delivery::CollectParReferences(text));
    return 0;
}
