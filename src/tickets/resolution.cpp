#include "tickets/resolution.h"

#include "platform/text.h"
#include "tickets/value_text.h"

#include <algorithm>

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

std::optional<int> FindBlock(const std::vector<Section>& blocks, const std::string& name)
{
    const auto nameOf = [](const Section& block) { return block.Text(Id::BlockName); };
    auto found = std::ranges::find(blocks, name, nameOf);
    if (found == blocks.end()) {
        found = std::ranges::find_if(blocks, [&](const Section& block) {
            return platform::EqualsNoCase(nameOf(block), name);
        });
    }
    return found == blocks.end() ? std::nullopt : std::optional<int>(found - blocks.begin());
}

/// The index of each block that an output lists; none for a name that no block has.
std::vector<std::optional<int>> ListedBlocks(const Section& output,
                                             const std::vector<Section>& blocks)
{
    const std::string list = output.Text(Id::IncludedBlocks);
    std::vector<std::optional<int>> listed;
    for (std::string_view rest = list; const auto name = ReadTicketToken(rest, TokenCase::Kept);)
        listed.push_back(FindBlock(blocks, *name));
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

void ResolveColumn(const TicketSections& sections, CJobTicket& ticket, int column)
{
    const Section& output = sections.outputs[column];
    for (int entry = 0; entry < ticket.CountEntries(); ++entry) {
        if (output.Has(Id::Distribution))
            ticket.SetCellValue(entry, column, Id::Distribution, output.Text(Id::Distribution));
        ticket.SetCellValue(entry, column, Id::Printed, false);
    }

    const auto listed = ListedBlocks(output, sections.blocks);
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

void ResolveMatrix(const TicketSections& sections, CJobTicket& ticket)
{
    ticket.SetOutputDefault(Id::Printed, true);
    if (sections.outputs.empty())
        return;
    while (ticket.CountOutputs() < std::ssize(sections.outputs))
        ticket.AddOutput();
    for (const Section& block : sections.blocks)
        CopyBlockAttributes(block, ticket, ticket.AddEntry());
    for (int column = 0; column < ticket.CountOutputs(); ++column)
        ResolveColumn(sections, ticket, column);
}

void ResolveSingle(const TicketSections& sections, CJobTicket& ticket)
{
    for (const Section& output : sections.outputs) {
        const auto listed = ListedBlocks(output, sections.blocks);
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
    if (ticket.IsMatrix())
        ResolveMatrix(sections, ticket);
    else
        ResolveSingle(sections, ticket);
}

} // namespace tickets
