// Definition strings (see DefStruct): what type they name, and the key that they describe.
#pragma once

#include "prefhost/key_value.h"

#include <optional>

namespace prefhost {

/// Stands in a definition for a token that is not given.
inline constexpr std::string_view EmptyToken = "<EMPTY>";

inline bool IsGiven(std::string_view token)
{
    return !token.empty() && token != EmptyToken;
}

/// The type that the first token names, without regard to case.
std::optional<KeyType> TypeCodeOf(std::string_view definition);

/// Gives a key the resource library and view of a row's definition, and its icon and texts.
void ApplyRowInfo(CKeyValue& key, const DefStruct& row);

/// A new key of `type`, with the default, limits and options of the row's definition.
CKeyValue KeyFromRow(KeyType type, std::string name, const DefStruct& row);

} // namespace prefhost
