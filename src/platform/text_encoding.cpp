#include "platform/text.h"

#include <algorithm>

namespace platform {
namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t HighSurrogates = 0xD800;
constexpr char32_t LowSurrogates = 0xDC00;
constexpr char32_t PastSurrogates = 0xE000;
constexpr char32_t FirstPairedCodePoint = 0x10000;

/// Bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1.
constexpr std::u32string_view Windows1252Extras =
    U"\u20AC\x81\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\x8D\u017D\x8F"
    U"\x90\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\x9D\u017E\u0178";
constexpr unsigned FirstExtra = 0x80;

bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

bool IsSurrogate(char32_t unit)
{
    return unit >= HighSurrogates && unit < PastSurrogates;
}

/// Takes one character off the front of a text that is not empty, if it is well formed.
std::optional<char32_t> TakeUtf8(std::string_view& text)
{
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (IsContinuation(text.front()) || lead > 0xF4 || length > text.size())
        return std::nullopt;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (const char byte : text.substr(1, length - 1)) {
        if (!IsContinuation(byte))
            return std::nullopt;
        value = value << 6 | (byte & 0x3F);
    }
    if (value < Smallest[length] || value > LastCodePoint || IsSurrogate(value))
        return std::nullopt;
    text.remove_prefix(length);
    return value;
}

} // namespace

bool IsUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (!TakeUtf8(bytes))
            return false;
    }
    return true;
}

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes)
{
    while (maxBytes > 0 && maxBytes < text.size() && IsContinuation(text[maxBytes]))
        --maxBytes;
    return text.substr(0, maxBytes);
}

std::string DecodeStoredText(std::string_view bytes)
{
    return IsUtf8(bytes) ? std::string(bytes) : FromWindows1252(bytes);
}

char32_t FromWindows1252(char byte)
{
    const unsigned code = static_cast<unsigned char>(byte);
    return code - FirstExtra < Windows1252Extras.size() ? Windows1252Extras[code - FirstExtra]
                                                        : code;
}

std::string FromWindows1252(std::string_view bytes)
{
    std::string text;
    for (const char byte : bytes)
        AppendUtf8(text, FromWindows1252(byte));
    return text;
}

std::string ToWindows1252(std::string_view text)
{
    std::string bytes;
    for (const char32_t codePoint : ToCodePoints(text)) {
        if (const auto extra = Windows1252Extras.find(codePoint);
            extra != std::u32string_view::npos)
            bytes += static_cast<char>(FirstExtra + extra);
        else
            bytes += codePoint <= 0xFF ? static_cast<char>(codePoint) : '?';
    }
    return bytes;
}

std::u32string ToCodePoints(std::string_view text)
{
    std::u32string codePoints;
    while (!text.empty()) {
        if (const auto codePoint = TakeUtf8(text)) {
            codePoints += *codePoint;
        } else {
            codePoints += FromWindows1252(text.front());
            text.remove_prefix(1);
        }
    }
    return codePoints;
}

std::string Characters(std::string_view text, std::size_t first, std::size_t count)
{
    const std::u32string codePoints = ToCodePoints(text);
    std::string taken;
    for (const char32_t codePoint :
         std::u32string_view(codePoints).substr(std::min(first, codePoints.size()), count))
        AppendUtf8(taken, codePoint);
    return taken;
}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    constexpr unsigned char Leads[] = {0x00, 0xC0, 0xE0, 0xF0};
    if (codePoint > LastCodePoint || IsSurrogate(codePoint))
        codePoint = Replacement;
    int following = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
    text += static_cast<char>(Leads[following] | codePoint >> (6 * following));
    while (following-- > 0)
        text += static_cast<char>(0x80 | (codePoint >> (6 * following) & 0x3F));
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string units;
    for (const char32_t codePoint : ToCodePoints(text)) {
        if (codePoint < FirstPairedCodePoint) {
            units += static_cast<char16_t>(codePoint);
        } else {
            units +=
                static_cast<char16_t>(HighSurrogates + ((codePoint - FirstPairedCodePoint) >> 10));
            units += static_cast<char16_t>(LowSurrogates + (codePoint & 0x3FF));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
        if (IsSurrogate(codePoint) && codePoint < LowSurrogates && IsSurrogate(next) &&
            next >= LowSurrogates) {
            codePoint = FirstPairedCodePoint + ((codePoint - HighSurrogates) << 10) +
                        (next - LowSurrogates);
            ++i;
        }
        AppendUtf8(result, codePoint);
    }
    return result;
}

} // namespace platform
