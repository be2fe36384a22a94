#include "controls/hosting/dispatch_table.h"

#include "platform/text.h"

#include <algorithm>

namespace controls {

const DispatchMember* DispatchTable::ById(int id, MemberKind kind) const
{
    const auto isEvent = [](MemberKind each) { return each == MemberKind::Event; };
    // Events are numbered apart from properties and methods.
    const auto found = std::ranges::find_if(members_, [&](const DispatchMember& member) {
        return member.id == id && isEvent(member.kind) == isEvent(kind);
    });
    return found == members_.end() ? nullptr : &*found;
}

const DispatchMember* DispatchTable::ByName(std::string_view name) const
{
    const auto found = std::ranges::find_if(members_, [&](const DispatchMember& member) {
        return platform::EqualsNoCase(member.name, name);
    });
    return found == members_.end() ? nullptr : &*found;
}

} // namespace controls
