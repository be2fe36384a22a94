// A hosted control's automation interface as data: each member's dispatch identifier, name,
// arguments and result. A host that calls by number finds the name here, and the control answers
// calls by name through its meta-object (ui/dispatch_call.h).
#pragma once

#include "platform/hresult.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace controls {

/// How an argument or a result crosses the interface. A `...Out` argument is passed by reference
/// and written back.
enum class ArgumentKind : std::uint8_t {
    None, ///< only as a result: nothing
    Long, ///< a 32-bit integer; item, image-list and font handles are of this kind too
    Bool,
    Text,
    Variant,
    LongOut,
    VariantOut,
};

enum class MemberKind : std::uint8_t { Property, ReadOnlyProperty, Method, Event };

struct DispatchMember {
    int id;
    std::string_view name;
    MemberKind kind;
    ArgumentKind result; ///< a property's type
    std::vector<ArgumentKind> arguments;
};

class DispatchTable {
public:
    DispatchTable(std::initializer_list<DispatchMember> members) : members_(members) {}

    [[nodiscard]] const DispatchMember* ById(int id, MemberKind kind = MemberKind::Method) const;
    /// Names are compared without regard to case, as automation does.
    [[nodiscard]] const DispatchMember* ByName(std::string_view name) const;
    [[nodiscard]] std::span<const DispatchMember> Members() const { return members_; }

private:
    std::vector<DispatchMember> members_;
};

/// A property that may only be read was set.
inline constexpr platform::HRESULT SetNotSupported = platform::MakeHResult(0x800A017F);

} // namespace controls
