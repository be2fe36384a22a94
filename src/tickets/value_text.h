// The text of a keyword's value: quotes, escapes, macros and tokens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tickets {

inline constexpr std::string_view TicketBlanks = " \t\r";

/// Takes off the quotes around a value, and those between the pieces of a continued value.
[[nodiscard]] std::string NormaliseTicketValue(std::string_view value);

/// Decodes \" \n \r \t and up to three octal digits; any other escaped character stands for itself.
/// The result is UTF-8, and ends before a zero.
[[nodiscard]] std::string UnescapeTicketText(std::string_view text);

/// "$(UserName)" and the other macros of stamp texts become the codes of the stamp renderer.
[[nodiscard]] std::string TranslateTicketMacros(std::string text);

enum class TokenCase { Lower, Kept };

/// Takes the next word or quoted string off the front of `text`. None at a line feed or the end.
[[nodiscard]] std::optional<std::string> ReadTicketToken(std::string_view& text,
                                                         TokenCase letters = TokenCase::Lower);

} // namespace tickets
