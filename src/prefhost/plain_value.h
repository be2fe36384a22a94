// A key's value apart from its record, and the two forms in which callers exchange it: as text,
// and as bytes of a structure.
#pragma once

#include "platform/bytes.h"
#include "prefhost/key_value.h"

#include <optional>

namespace prefhost {

/// The alternatives are: no value, DATE or TIME, BOOL or CHECK, INT or an option index, FLOAT, a
/// text, a list, IP.
using PlainValue = std::variant<std::monostate, TimeDateFields, bool, std::int32_t, double,
                                std::string, TextList, std::uint32_t>;

PlainValue ValueOf(const CKeyValue& key);

/// Stores a value of the key's own alternative and applies no limits. A date or time that does
/// not exist is ignored.
void StoreValue(CKeyValue& key, const PlainValue& value);

/// The key's value as GetValues words it.
std::string FormatValue(const CKeyValue& key);
std::string FormatAddress(std::uint32_t address);

/// Reads the text form of a value of the key's type. What is no number counts as 0.
PlainValue ParseValue(const CKeyValue& key, std::string_view text);

/// Reads a value of the key's type from the start of `field`. None when that is too short.
std::optional<PlainValue> DecodeValue(const CKeyValue& key, platform::ByteView field);

/// Writes the key's value to the start of `field`, and no byte beyond it. False, with nothing
/// written, when it does not fit there or a text does not fit its slot.
[[nodiscard]] bool EncodeValue(const CKeyValue& key, platform::ByteSpan field);

/// The token with a number, counted from 1, without the white space around it; empty when there
/// are fewer tokens.
std::string_view GetToken(std::string_view text, int number, char delimiter);

inline constexpr std::string_view TrueText = "TRUE";
inline constexpr std::string_view FalseText = "FALSE";

} // namespace prefhost
