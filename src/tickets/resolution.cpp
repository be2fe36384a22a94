#include "tickets/resolution.h"

#include "platform/text.h"
#include "tickets/value_text.h"

#include <algorithm>
#include <map>

namespace tickets {
namespace {

using Id = TicketAttribute;

void CompleteEachOther(Section& block, Id first, Id second)
{
    if (block.Has(first))
        block.Give(second, block.Text(first));
    else if (block.Has(second))
        block.Give(first, block.Text(second));
}

/// The blocks by name: the one of that very name, else the first that differs only in case.
class BlockIndex {
public:
    explicit BlockIndex(const std::vector<Section>& blocks)
    {
        for (int block = 0; block < std::ssize(blocks); ++block) {
            const std::string name = blocks[block].Text(Id::BlockName);
            exact_.try_emplace(name, block);
            anyCase_.try_emplace(name, block);
        }
    }

    [[nodiscard]] std::optional<int> Find(const std::string& name) const
    {
        if (const auto found = exact_.find(name); found != exact_.end())
            return found->second;
        if (const auto found = anyCase_.find(name); found != anyCase_.end())
            return found->second;
        return std::nullopt;
    }

private:
    std::map<std::string, int> exact_;
    std::map<std::string, int, platform::LessNoCase> anyCase_;
};

/// The index of each block that an output lists; none for a name that no block has.
std::vector<std::optional<int>> ListedBlocks(const Section& output, const BlockIndex& blocks)
{
    const std::string list = output.Text(Id::IncludedBlocks);
    std::vector<std::optional<int>> listed;
    for (std::string_view rest = list; const auto name = ReadTicketToken(rest, TokenCase::Kept);)
        listed.push_back(blocks.Find(*name));
    return listed;
}

// Here and below, each setter refuses the attributes of the other ranges.
void CopyBlockAttributes(const Section& section, CJobTicket& ticket, int entry)
{
    for (const auto& [id, value] : section)
        ticket.SetBlockValue(entry, 0, id, value);
}

void CopyAttributes(const Section& section, CJobTicket& ticket, int entry, int output)
{
    for (const auto& [id, value] : section)
        ticket.SetOutputAttribute(entry, output, id, value);
    CopyBlockAttributes(section, ticket, entry);
}

void ResolveColumn(const TicketSections& sections, const BlockIndex& index, CJobTicket& ticket,
                   int column)
{
    const Section& output = sections.outputs[column];
    for (int entry = 0; entry < ticket.CountEntries(); ++entry) {
        if (output.Has(Id::Distribution))
            ticket.SetCellValue(entry, column, Id::Distribution, output.Text(Id::Distribution));
        ticket.SetCellValue(entry, column, Id::Printed, false);
    }

    const auto listed = ListedBlocks(output, index);
    int selected = 0;
    if (listed.empty())
        CopyAttributes(output, ticket, selected, column);
    for (const auto block : listed) {
        if (block) {
            selected = *block;
            CopyAttributes(sections.blocks[selected], ticket, selected, column);
            ticket.SetCellValue(selected, column, Id::Printed, true);
        }
        CopyAttributes(output, ticket, selected, column);
    }
}

void ResolveMatrix(const TicketSections& sections, const BlockIndex& index, CJobTicket& ticket)
{
    ticket.SetOutputDefault(Id::Printed, true);
    if (sections.outputs.empty())
        return;
    while (ticket.CountOutputs() < std::ssize(sections.outputs))
        ticket.AddOutput();
    for (const Section& block : sections.blocks)
        CopyBlockAttributes(block, ticket, ticket.AddEntry());
    for (int column = 0; column < ticket.CountOutputs(); ++column)
        ResolveColumn(sections, index, ticket, column);
}

void ResolveSingle(const TicketSections& sections, const BlockIndex& index, CJobTicket& ticket)
{
    for (const Section& output : sections.outputs) {
        const auto listed = ListedBlocks(output, index);
        if (listed.empty() || std::ranges::count(listed, std::optional<int>()) > 0)
            continue;
        const int entry = ticket.AddEntry();
        for (const auto block : listed)
            CopyAttributes(sections.blocks[*block], ticket, entry, 0);
        CopyAttributes(output, ticket, entry, 0);
    }
}

} // namespace

void ResolveJobTicket(TicketSections sections, CJobTicket& ticket)
{
    ticket.SetTicketValue(Id::Matrix, sections.ticket.Has(Id::Matrix));
    for (const auto& [id, value] : sections.ticket) {
        ticket.SetTicketValue(id, value);
        ticket.SetOutputAttributeDefault(id, value);
        ticket.SetBlockDefault(id, value);
    }
    for (Section& block : sections.blocks) {
        CompleteEachOther(block, Id::Name, Id::OrigName);
        CompleteEachOther(block, Id::Directory, Id::OrigDirectory);
    }
    const BlockIndex index(sections.blocks);
    if (ticket.IsMatrix())
        ResolveMatrix(sections, index, ticket);
    else
        ResolveSingle(sections, index, ticket);
}

} // namespace tickets
