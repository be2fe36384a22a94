// The attributes of a ticket. Its grid is in job_ticket_grid.cpp.
#include "tickets/job_ticket.h"

#include "platform/text.h"
#include "records/units.h"
#include "tickets/pen_table.h"
#include "tickets/reader.h"

namespace tickets {
namespace {

using Id = TicketAttribute;
using Range = AttributeRange;

constexpr int InchUnits = 1;
constexpr int NotGiven = -1;

constexpr bool IsBetween(Id id, Id first, Id last)
{
    return id >= first && id <= last;
}

constexpr bool IsLength(Id id)
{
    return IsBetween(id, Id::StampShiftSecond, Id::StampShiftFirst) ||
           IsBetween(id, Id::ShiftSecond, Id::AddTrailingStrip) || id == Id::CutLength ||
           IsBetween(id, Id::FoldLength, Id::FoldWidth) || id == Id::FoldEdge ||
           IsBetween(id, Id::RemoveLeadingStrip, Id::TrailingStrip) ||
           IsBetween(id, Id::TextTopMargin, Id::TextBottomMargin);
}

/// Two attributes that are free for callers are lengths in blocks, but not as defaults.
constexpr bool IsSpareLength(Id id)
{
    return IsBetween(id, Id{441}, Id{442});
}

std::string ToMillimetres(Id id, const AttributeValue& value)
{
    if (id == Id::PenTable)
        return ConvertPenTableToMillimetres(value.Text());
    if (IsLength(id) || IsSpareLength(id))
        return AttributeValue(value.Double() * records::MillimetresPerInch).Text();
    return value.Text();
}

AttributeValue ToInches(Id id, const AttributeValue& value)
{
    if (id == Id::PenTable)
        return ConvertPenTableToInches(value.Text());
    if (IsLength(id) || IsSpareLength(id))
        return value.Double() / records::MillimetresPerInch;
    return value;
}

bool IsValid(const Reading& reading)
{
    return reading.source != Reading::Source::Invalid;
}

} // namespace

ReadResult CJobTicket::ReadFile(const std::string& path)
{
    return ReadJobTicketFile(*this, path);
}

bool CJobTicket::UsesInches() const
{
    return platform::LeadingInteger(EffectiveText(values_, Id::Units)) == InchUnits;
}

const std::string& CJobTicket::DefaultText(Id id) const
{
    static const std::string none;
    const auto found = defaults_.find(id);
    return found == defaults_.end() ? none : found->second;
}

const std::string& CJobTicket::EffectiveText(const Attributes& record, Id id) const
{
    const auto found = record.find(id);
    return found == record.end() ? DefaultText(id) : found->second;
}

// Set and Reset are given records of this ticket, which is not const when they run.

bool CJobTicket::Set(const Attributes* record, Range range, Id id, const Value& value)
{
    if (!Reset(record, range, id))
        return false;
    std::string text = UsesInches() ? ToMillimetres(id, value) : value.Text();
    if (text != DefaultText(id))
        const_cast<Attributes*>(record)->emplace(id, std::move(text));
    return true;
}

bool CJobTicket::Reset(const Attributes* record, Range range, Id id)
{
    if (!record || RangeOf(id) != range)
        return false;
    const_cast<Attributes*>(record)->erase(id);
    return true;
}

Reading CJobTicket::Get(const Attributes* record, Range range, Id id) const
{
    if (!record || RangeOf(id) != range)
        return {};
    const Value value = EffectiveText(*record, id);
    return {UsesInches() ? ToInches(id, value) : value,
            record->contains(id) ? Reading::Source::Set : Reading::Source::Default};
}

bool CJobTicket::SetDefault(Range range, Id id, const Value& value)
{
    if (RangeOf(id) != range)
        return false;
    defaults_[id] = UsesInches() && !IsSpareLength(id) ? ToMillimetres(id, value) : value.Text();
    return true;
}

Reading CJobTicket::GetDefault(Range range, Id id) const
{
    if (RangeOf(id) != range)
        return {};
    const Value value = DefaultText(id);
    return {UsesInches() && !IsSpareLength(id) ? ToInches(id, value) : value,
            Reading::Source::Default};
}

void CJobTicket::NoteTicketText(Attributes& record, Id id, const Value& value)
{
    if (id == Id::Matrix)
        matrix_ = value.Text() != "0";
    const bool blank = platform::Trim(value.Text(), " \t").empty();
    if (blank && IsBetween(id, Id::UserName, Id::JobDistribution) && record.contains(id))
        record[id].clear();
}

bool CJobTicket::SetTicketValue(Id id, const Value& value)
{
    if (!Set(&values_, Range::Ticket, id, value))
        return false;
    NoteTicketText(values_, id, value);
    return true;
}

Reading CJobTicket::GetTicketValue(Id id) const
{
    return Get(&values_, Range::Ticket, id);
}

bool CJobTicket::SetTicketDefault(Id id, const Value& value)
{
    if (!SetDefault(Range::Ticket, id, value))
        return false;
    NoteTicketText(defaults_, id, value);
    return true;
}

Reading CJobTicket::GetTicketDefault(Id id) const
{
    return GetDefault(Range::Ticket, id);
}

bool CJobTicket::ResetTicketValue(Id id)
{
    return Reset(&values_, Range::Ticket, id);
}

bool CJobTicket::PromoteTicketValue(Id id)
{
    return SetTicketDefault(id, GetTicketValue(id));
}

bool CJobTicket::SetOutputValue(int output, Id id, const Value& value)
{
    return Set(Output(output), Range::Output, id, value);
}

Reading CJobTicket::GetOutputValue(int output, Id id) const
{
    return Get(Output(output), Range::Output, id);
}

bool CJobTicket::SetOutputDefault(Id id, const Value& value)
{
    return SetDefault(Range::Output, id, value);
}

Reading CJobTicket::GetOutputDefault(Id id) const
{
    return GetDefault(Range::Output, id);
}

bool CJobTicket::SetCellValue(int entry, int output, Id id, const Value& value)
{
    return Set(Cell(entry, output), Range::Output, id, value);
}

Reading CJobTicket::GetCellValue(int entry, int output, Id id) const
{
    return Get(Cell(entry, output), Range::Output, id);
}

bool CJobTicket::ResetCellValue(int entry, int output, Id id)
{
    return Reset(Cell(entry, output), Range::Output, id);
}

bool CJobTicket::IsSharedByOutput(Id id) const
{
    return matrix_ && id != Id::Printed && id != Id::CellSpare && id != Id::SharedSpare &&
           id != Id::Distribution;
}

bool CJobTicket::SetOutputAttribute(int entry, int output, Id id, const Value& value)
{
    if (IsSharedByOutput(id))
        return SetOutputValue(output, id, value);
    const bool inCell = SetCellValue(entry, output, id, value);
    const bool inBoth = id == Id::Distribution || (matrix_ && id == Id::SharedSpare);
    return inBoth ? SetOutputValue(output, id, value) : inCell;
}

bool CJobTicket::SetOutputAttributeIfGiven(int entry, int output, Id id, const std::string& text)
{
    return text.empty() || SetOutputAttribute(entry, output, id, text);
}

bool CJobTicket::SetOutputAttributeIntIfGiven(int entry, int output, Id id, int number)
{
    return number == NotGiven || SetOutputAttribute(entry, output, id, number);
}

Reading CJobTicket::GetOutputAttribute(int entry, int output, Id id) const
{
    return IsSharedByOutput(id) ? GetOutputValue(output, id) : GetCellValue(entry, output, id);
}

bool CJobTicket::PromoteCellValue(int entry, int output, Id id)
{
    const Reading value = GetOutputAttribute(entry, output, id);
    return IsValid(value) && SetOutputAttributeDefault(id, value);
}

bool CJobTicket::CopyOutputAttributeFrom(int entry, int output, Id id, const CJobTicket& other,
                                         int otherEntry, int otherOutput)
{
    const Reading value = other.GetOutputAttribute(otherEntry, otherOutput, id);
    return IsValid(value) && SetOutputAttribute(entry, output, id, value);
}

bool CJobTicket::SetBlockValue(int entry, int block, Id id, const Value& value)
{
    return Set(Block(entry, block), Range::Block, id, value);
}

bool CJobTicket::SetBlockValueIfGiven(int entry, int block, Id id, const std::string& text)
{
    return text.empty() || SetBlockValue(entry, block, id, text);
}

bool CJobTicket::SetBlockValueIntIfGiven(int entry, int block, Id id, int number)
{
    return number == NotGiven || SetBlockValue(entry, block, id, number);
}

Reading CJobTicket::GetBlockValue(int entry, int block, Id id) const
{
    return Get(Block(entry, block), Range::Block, id);
}

bool CJobTicket::SetBlockDefault(Id id, const Value& value)
{
    return SetDefault(Range::Block, id, value);
}

Reading CJobTicket::GetBlockDefault(Id id) const
{
    return GetDefault(Range::Block, id);
}

bool CJobTicket::ResetBlockValue(int entry, int block, Id id)
{
    return Reset(Block(entry, block), Range::Block, id);
}

bool CJobTicket::PromoteBlockValue(int entry, int block, Id id)
{
    const Reading value = GetBlockValue(entry, block, id);
    return IsValid(value) && SetBlockDefault(id, value);
}

bool CJobTicket::CopyBlockValueFrom(int entry, int block, Id id, const CJobTicket& other,
                                    int otherEntry, int otherBlock)
{
    const Reading value = other.GetBlockValue(otherEntry, otherBlock, id);
    return IsValid(value) && SetBlockValue(entry, block, id, value);
}

} // namespace tickets
