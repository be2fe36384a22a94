// Passwords that must be stored and read back, protected with a key that only this station has
// (`secret.key`, readable by its owner alone).
#pragma once

#include "platform/bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Encrypted and authenticated; differs from call to call.
Bytes ProtectBytes(ByteView secret);
/// None when the bytes were changed or come from another station.
std::optional<Bytes> UnprotectBytes(ByteView stored);

/// The same as printable text, for settings, ini and XML files.
std::string ProtectText(std::string_view secret);
std::optional<std::string> UnprotectText(std::string_view stored);
/// Tells a protected text from one that was stored in the clear.
bool IsProtectedText(std::string_view stored);

/// Fills the buffer with bytes that nobody can predict.
void FillRandom(ByteSpan buffer);

} // namespace platform
