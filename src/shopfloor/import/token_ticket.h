// The text of a token ticket, and the line that answers it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shopfloor::importing {

/// The numbers appear in the status line.
enum class TokenResult { Read, TooLong, NoEnd, NoStart, NotFound };

struct TokenTicket {
    std::string jobName; ///< As its bytes stand, for the answer.
    std::string directory;
    int copies = 0;
    std::vector<std::string> files;
    TokenResult lastResult = TokenResult::Read;
    /// The reading stopped only because there is no further block.
    bool complete = false;
};

[[nodiscard]] TokenTicket ParseTokenTicket(std::string_view text);

/// It has no line end.
[[nodiscard]] std::string StatusLine(const TokenTicket& ticket, bool printed);

} // namespace shopfloor::importing
