// Text is std::string in UTF-8. Nothing here depends on the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr char ToUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ToLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case. These change and fold the letters of ASCII and Latin-1.

[[nodiscard]] std::string ToUpper(std::string_view text);
[[nodiscard]] std::string ToLower(std::string_view text);
[[nodiscard]] int CompareNoCase(std::string_view a, std::string_view b);
[[nodiscard]] bool EqualsNoCase(std::string_view a, std::string_view b);
[[nodiscard]] bool StartsWithNoCase(std::string_view text, std::string_view prefix);
[[nodiscard]] bool EndsWithNoCase(std::string_view text, std::string_view suffix);

/// The position of `part` at or after `from`, or npos.
[[nodiscard]] std::size_t FindNoCase(std::string_view text, std::string_view part,
                                     std::size_t from = 0);

/// Orders the keys of a map without regard to case.
struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        return CompareNoCase(a, b) < 0;
    }
};

// Pieces.

inline constexpr std::string_view WhiteSpace = " \t\r\n\v\f";

[[nodiscard]] std::string_view TrimLeft(std::string_view text, std::string_view set = WhiteSpace);
[[nodiscard]] std::string_view TrimRight(std::string_view text, std::string_view set = WhiteSpace);
[[nodiscard]] std::string_view Trim(std::string_view text, std::string_view set = WhiteSpace);

/// Every piece between separators, empty ones too.
[[nodiscard]] std::vector<std::string> Split(std::string_view text, char separator);

/// The pieces between runs of any of `separators`; none is empty.
[[nodiscard]] std::vector<std::string> Tokens(std::string_view text,
                                              std::string_view separators = WhiteSpace);

/// The lines without their ends (LF, CR LF or CR).
[[nodiscard]] std::vector<std::string> Lines(std::string_view text);

[[nodiscard]] std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from,
                                     std::string_view to);

/// With a blank for each control character, so that an outside name stays on its line.
[[nodiscard]] std::string WithoutControlCharacters(std::string_view text);

// Numbers.

/// The whole text, but for surrounding white space, as a number.
[[nodiscard]] std::optional<std::int64_t> ParseInteger(std::string_view text, int base = 10);
[[nodiscard]] std::optional<double> ParseReal(std::string_view text);

/// The number that the text begins with, or 0: the forgiving reading of atoi and atof. An integer
/// that is too large saturates; a real is always finite.
[[nodiscard]] int LeadingInteger(std::string_view text);
[[nodiscard]] double LeadingReal(std::string_view text);

/// Gives the decimal separator of the operator's number format. The user interface sets one; a
/// process without it shows numbers with a point.
using DecimalSeparatorSource = std::string (*)();
void SetDecimalSeparatorSource(DecimalSeparatorSource source);
/// The operator's decimal separator: "." without a user interface.
[[nodiscard]] std::string DecimalSeparator();
/// The text with the point of each number in it, a '.' between two digits, as the operator
/// writes it. Only for what the operator reads: no number in a file may depend on it.
[[nodiscard]] std::string LocalizeDecimalPoint(std::string_view text);
/// A number with `decimals` places as the operator writes it, for a text that holds more than
/// numbers (a path, a name), which must keep its points.
[[nodiscard]] std::string LocalNumber(double value, int decimals);

// Encodings.

[[nodiscard]] bool IsUtf8(std::string_view bytes);

/// At most `maxBytes` bytes, ending on a character boundary.
[[nodiscard]] std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

/// Text from a file that declares no encoding: UTF-8 where that is valid, else Windows-1252.
[[nodiscard]] std::string DecodeStoredText(std::string_view bytes);

[[nodiscard]] char32_t FromWindows1252(char byte);
[[nodiscard]] std::string FromWindows1252(std::string_view bytes);

/// A character that the code page lacks becomes '?'.
[[nodiscard]] std::string ToWindows1252(std::string_view text);

/// Bytes that are not UTF-8 are read as Windows-1252.
[[nodiscard]] std::u32string ToCodePoints(std::string_view text);

/// At most `count` characters from the one numbered `first` on, as UTF-8; empty where the text is
/// shorter. Bytes that are not UTF-8 are read as Windows-1252.
[[nodiscard]] std::string Characters(std::string_view text, std::size_t first,
                                     std::size_t count = std::string_view::npos);
void AppendUtf8(std::string& text, char32_t codePoint);

[[nodiscard]] std::u16string ToUtf16(std::string_view text);
[[nodiscard]] std::string FromUtf16(std::u16string_view text);

} // namespace platform
