#include "platform/hex.h"

#include <fmt/format.h>

#include <charconv>

namespace platform {

std::string ToHex(ByteView bytes)
{
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::optional<Bytes> FromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    Bytes bytes(text.size() / 2);
    const char* pair = text.data();
    for (std::uint8_t& byte : bytes) {
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2)
            return std::nullopt;
        pair += 2;
    }
    return bytes;
}

} // namespace platform
