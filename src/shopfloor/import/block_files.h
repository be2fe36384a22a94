// Finds the drawing files that a keyword ticket names, and gathers them in the ticket's folder.
#pragma once

#include "tickets/job_ticket.h"

#include <map>
#include <optional>

namespace shopfloor::importing {

/// Nothing is written outside the folder, and no copy replaces the ticket or another block's file.
class BlockFiles {
public:
    /// `ticketPath` is absolute.
    BlockFiles(const tickets::CJobTicket& ticket, std::string ticketPath);

    /// The path of an entry's file, which is copied at the first call. Throws platform::Error.
    [[nodiscard]] std::string Gather(int entry);

private:
    struct Block {
        std::string name;
        std::optional<std::string> source;
        bool inPlace = false;
    };

    Block Find(const tickets::CJobTicket& ticket, int entry) const;
    std::string TargetFor(const Block& block) const;

    std::string ticketPath_;
    std::string folder_;
    std::vector<Block> blocks_;
    std::map<std::string, std::string> copies_; ///< By source.
};

/// A folder that a ticket names; one that is not absolute lies in the ticket's own.
[[nodiscard]] std::string FolderNamedBy(const std::string& ticketPath, const std::string& folder);

} // namespace shopfloor::importing
