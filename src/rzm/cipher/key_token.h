// The key-check token of the directory, by which a wrong password fails the open, and the
// password record, which keeps the document's password enciphered under a second key text.
#pragma once

#include "rzm/format/directory.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rzm {

using KeyToken = std::array<std::uint8_t, KeyTokenSize>;
using PasswordRecord = std::array<std::uint8_t, PasswordRecordSize>;

/// The longest password a record holds.
inline constexpr std::size_t LongestPassword = 32;

/// Eight digits "0000xxxx" of a fresh 15-bit number and their CRC-32, enciphered under the
/// password; plain when the password is empty.
KeyToken MakeKeyToken(std::string_view password);
bool KeyTokenMatches(const KeyToken& token, std::string_view password);

/// None when the password is empty or longer than a record holds, or the key text is empty or
/// too long.
std::optional<PasswordRecord> SealPassword(std::string_view password, std::uint8_t value,
                                           std::string_view keyText);
/// The password a record holds, when it opens under the key text.
std::optional<std::string> OpenPassword(const PasswordRecord& record, std::string_view keyText);

} // namespace rzm
