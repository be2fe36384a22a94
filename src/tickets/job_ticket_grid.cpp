// The entries, outputs and blocks of a ticket.
#include "tickets/job_ticket.h"

#include <algorithm>
#include <span>

namespace tickets {
namespace {

template <class Item>
const Item* At(const std::vector<Item>& items, int index)
{
    return index >= 0 && index < std::ssize(items) ? &items[index] : nullptr;
}

/// The item at `index`, all of them, or none.
template <class List>
auto Selection(List& items, int index)
{
    const std::span all(items);
    return index == CJobTicket::All ? all : At(items, index) ? all.subspan(index, 1) : all.first(0);
}

template <class Item>
bool Remove(std::vector<Item>& items, int index)
{
    const auto count = std::ssize(Selection(items, index));
    const auto first = items.begin() + (count > 0 ? std::max(index, 0) : 0);
    items.erase(first, first + count);
    return count > 0;
}

template <class Item>
int Move(std::vector<Item>& items, int index, Direction direction, int places)
{
    if (!At(items, index) || places <= 0)
        return 0;
    const auto item = items.begin() + index;
    if (direction == Direction::Front) {
        places = std::min(places, index);
        std::rotate(item - places, item, item + 1);
        return places;
    }
    if (direction == Direction::Back) {
        places = std::min(places, static_cast<int>(items.size()) - 1 - index);
        std::rotate(item, item + 1, item + 1 + places);
        return -places;
    }
    return 0;
}

} // namespace

const CJobTicket::Attributes* CJobTicket::Output(int output) const
{
    return At(outputs_, output);
}

const CJobTicket::Attributes* CJobTicket::Cell(int entry, int output) const
{
    return At(entries_, entry) ? At(entries_[entry].cells, output) : nullptr;
}

const CJobTicket::Attributes* CJobTicket::Block(int entry, int block) const
{
    return At(entries_, entry) ? At(entries_[entry].blocks, block) : nullptr;
}

int CJobTicket::AddEntry()
{
    if (outputs_.empty())
        AddOutput();
    entries_.push_back({std::vector<Attributes>(outputs_.size()), std::vector<Attributes>(1)});
    return CountEntries() - 1;
}

int CJobTicket::AddOutput()
{
    for (TicketEntry& entry : entries_)
        entry.cells.emplace_back();
    outputs_.emplace_back();
    return CountOutputs() - 1;
}

int CJobTicket::AddBlock(int entry)
{
    if (!At(entries_, entry))
        return -1;
    entries_[entry].blocks.emplace_back();
    return CountBlocks(entry) - 1;
}

bool CJobTicket::RemoveEntry(int entry)
{
    return Remove(entries_, entry);
}

bool CJobTicket::RemoveOutput(int output)
{
    for (TicketEntry& entry : entries_)
        Remove(entry.cells, output);
    return Remove(outputs_, output);
}

bool CJobTicket::RemoveBlock(int entry, int block)
{
    bool removed = false;
    for (TicketEntry& row : Selection(entries_, entry))
        removed |= block >= 0 && Remove(row.blocks, block);
    return removed;
}

int CJobTicket::MoveEntry(int entry, Direction direction, int places)
{
    return Move(entries_, entry, direction, places);
}

int CJobTicket::MoveOutput(int output, Direction direction, int places)
{
    for (TicketEntry& entry : entries_)
        Move(entry.cells, output, direction, places);
    return Move(outputs_, output, direction, places);
}

int CJobTicket::CountBlocks(int entry) const
{
    return At(entries_, entry) ? static_cast<int>(entries_[entry].blocks.size()) : 0;
}

void CJobTicket::Clear()
{
    entries_.clear();
    outputs_.clear();
    values_.clear();
}

bool CJobTicket::FindValue(int entry, int output, int block, Id id, const Value& value) const
{
    if (entries_.empty() && !matrix_)
        return true;
    if (entry < All || entry >= CountEntries() || output < All || output >= CountOutputs() ||
        block < All)
        return false;

    const auto holds = [&](const std::vector<Attributes>& records, int index) {
        return std::ranges::any_of(Selection(records, index), [&](const Attributes& record) {
            return EffectiveText(record, id) == value.Text();
        });
    };
    const AttributeRange range = RangeOf(id);
    if (range == AttributeRange::Output && matrix_)
        return holds(outputs_, output);
    for (const TicketEntry& row : Selection(entries_, entry)) {
        if (range == AttributeRange::Output && holds(row.cells, output))
            return true;
        if (range == AttributeRange::Block && block >= std::ssize(row.blocks))
            return false;
        if (range == AttributeRange::Block && holds(row.blocks, block))
            return true;
    }
    return false;
}

} // namespace tickets
