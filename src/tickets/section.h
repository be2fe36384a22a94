// What the sections of a ticket file say, before they are resolved into a ticket.
#pragma once

#include "tickets/attributes.h"

#include <map>
#include <vector>

namespace tickets {

/// The attributes, of all ranges, that one section gives. Lengths are in millimetres.
class Section {
public:
    /// A value that counts as not given, so that a program can write every keyword.
    static constexpr std::string_view UnsetValue = "MoStUnLiKeLy";

    /// The first value wins.
    void Give(TicketAttribute id, const AttributeValue& value)
    {
        if (value.Text() != UnsetValue)
            values_.try_emplace(id, value);
    }
    void Replace(TicketAttribute id, const AttributeValue& value) { values_[id] = value; }

    [[nodiscard]] bool Has(TicketAttribute id) const { return values_.contains(id); }
    /// Empty when it is not given.
    [[nodiscard]] std::string Text(TicketAttribute id) const
    {
        return Has(id) ? values_.at(id).Text() : std::string();
    }

    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    std::map<TicketAttribute, AttributeValue> values_;
};

struct TicketSections {
    Section ticket;
    std::vector<Section> blocks; ///< Each has a `BlockName`.
    std::vector<Section> outputs;
};

} // namespace tickets
