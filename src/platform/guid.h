// The 16-byte identifier of classes, interfaces and documents.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct Guid {
    static constexpr std::size_t Size = 16;

    /// In the order of the text form, which is also the order in which identifiers sort.
    std::array<std::uint8_t, Size> digits{};

    /// Takes the form 8-4-4-4-12 in either case, with or without braces.
    static constexpr std::optional<Guid> Parse(std::string_view text);
    /// For constants: a malformed text does not compile.
    static consteval Guid Of(std::string_view text) { return Parse(text).value(); }
    /// A new random identifier.
    static Guid Generate();

    /// The stored form, whose first three groups are little-endian.
    static Guid FromBytes(std::span<const std::uint8_t, Size> stored);
    std::array<std::uint8_t, Size> ToBytes() const;

    /// Lower case, no braces.
    std::string ToString() const;
    /// Upper case, in braces.
    std::string ToBracedString() const;

    constexpr bool IsNil() const { return *this == Guid{}; }
    auto operator<=>(const Guid&) const = default;
};

constexpr std::optional<Guid> Guid::Parse(std::string_view text)
{
    constexpr std::string_view shape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    constexpr std::string_view hexDigits = "0123456789abcdef0123456789ABCDEF";
    if (text.starts_with('{') && text.ends_with('}'))
        text = text.substr(1, text.size() - 2);
    if (text.size() != shape.size())
        return std::nullopt;

    Guid guid;
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == '-') {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        std::size_t value = 0;
        while (value < hexDigits.size() && hexDigits[value] != text[i])
            ++value;
        if (value == hexDigits.size())
            return std::nullopt;
        std::uint8_t& digit = guid.digits[nibble++ / 2];
        digit = static_cast<std::uint8_t>(digit * 16u + value % 16);
    }
    return guid;
}

} // namespace platform
