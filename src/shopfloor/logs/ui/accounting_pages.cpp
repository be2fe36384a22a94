#include "shopfloor/logs/ui/accounting_pages.h"

#include "platform/paths.h"
#include "platform/station.h"
#include "shopfloor/shell/station.h"

#include <fmt/format.h>

#include <unistd.h>

namespace shopfloor::logs {

ledgerdb::reports::PaperNames PaperNamesOf(shell::Station& station)
{
    ledgerdb::reports::PaperNames names;
    const PaperSizes& papers = station.Config().Papers;
    for (std::size_t group = 0; group < papers.Groups.size(); ++group) {
        for (const PaperSizeEntry& entry : papers.Groups[group].Entries)
            names.groups[group].push_back(entry.Name);
    }
    for (const PaperSizeEntry& entry : papers.UserSizes)
        names.userSizes.push_back(entry.Name);
    return names;
}

std::string ProgramFile(std::string_view name)
{
    return platform::JoinPath(platform::ProgramFolder(), name);
}

std::string NewPageFile(std::string_view stem)
{
    static int made = 0;
    return ProgramFile(fmt::format("{}-{}-{}.html", stem, getpid(), ++made));
}

} // namespace shopfloor::logs
