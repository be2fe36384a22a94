// Cuts the text of a ticket file into keywords and their values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tickets {

struct Statement {
    std::string keyword; ///< In lower case.
    std::string value;   ///< As written, with its continuation lines.
};

/// A ticket starts with "beginticket" on one of the first eleven lines. What precedes that word on
/// its line, such as a comment mark, must precede every keyword; other lines are passed over.
class StatementReader {
public:
    /// The text must outlive the reader.
    explicit StatementReader(std::string_view text);

    [[nodiscard]] bool HasTicket() const { return hasTicket_; }

    /// None behind "endticket". A keyword counts only once the next shows that its value is whole,
    /// so a file without "endticket" loses its last one.
    [[nodiscard]] std::optional<Statement> Next();

private:
    bool FindTicketStart();
    std::string_view TakeLine();
    std::optional<Statement> TakeTicketLine();

    std::string_view rest_;
    std::string_view prefix_;
    bool hasTicket_ = false;
    std::optional<Statement> pending_;
};

} // namespace tickets
