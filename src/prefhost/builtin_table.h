// The notation in which the built-in keys are listed.
#pragma once

#include "prefhost/builtin_keys.h"
#include "uistrings/text.h"

#include <optional>
#include <span>

namespace prefhost::builtin {

/// A numbered text. That of a key's name is followed by that of its description.
using Caption = uistrings::Text<0>;

inline constexpr std::string_view Always = "VIEW_ALWAYS";
inline constexpr std::string_view Admin = "VIEW_ADMIN";
inline constexpr std::string_view Never = "VIEW_NEVER";

/// The tokens of a definition string.
struct Definition {
    struct Range {
        std::int32_t minimum;
        std::int32_t maximum;
    };

    std::string_view type;
    std::string_view text{}; ///< the default, unless it is a number
    std::optional<std::int32_t> number{};
    std::optional<Range> limits{};
    std::span<const Caption> options{};
    std::string_view view = Always;

    constexpr Definition ReadOnly() const { return WithView("VIEW_READONLY"); }
    constexpr Definition Admin() const { return WithView(builtin::Admin); }
    constexpr Definition Never() const { return WithView(builtin::Never); }

    constexpr Definition WithView(std::string_view token) const
    {
        Definition changed = *this;
        changed.view = token;
        return changed;
    }
};

constexpr Definition Text(std::string_view initial = {})
{
    return {"STRING", initial};
}
constexpr Definition File(std::string_view initial = {})
{
    return {"FILE", initial};
}
constexpr Definition Dir(std::string_view initial = {})
{
    return {"DIR", initial};
}
constexpr Definition Check(bool initial)
{
    return {"CHECK", initial ? "TRUE" : "FALSE"};
}
constexpr Definition Int(std::int32_t initial)
{
    return {.type = "INT", .number = initial};
}
constexpr Definition Int(std::int32_t initial, std::int32_t minimum, std::int32_t maximum)
{
    return {.type = "INT", .number = initial, .limits = Definition::Range{minimum, maximum}};
}
constexpr Definition Combo(std::int32_t initial, std::span<const Caption> options)
{
    return {.type = "COMBO", .number = initial, .options = options};
}
constexpr Definition Radio(std::int32_t initial, std::span<const Caption> options)
{
    return {.type = "RADIO", .number = initial, .options = options};
}

struct IniPlace {
    std::string_view section;
    std::string_view key{}; ///< where it differs from the name of the settings key
};

struct Value {
    std::string_view name;
    Definition definition;
    Caption caption;
    IniPlace legacy;
};

struct Section {
    std::string_view path;
    std::string_view view;
    KeyIcon icon; ///< of its values too
    Caption caption;
    std::vector<Value> values;
};

/// Each comes after its parent.
std::vector<Section> Sections();

} // namespace prefhost::builtin
