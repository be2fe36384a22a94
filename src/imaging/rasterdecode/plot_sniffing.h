// Recognises the plotter languages, which have no signature, by what their files contain.
#pragma once

#include <optional>
#include <string_view>

namespace imaging {

/// How much of a file's content the tests look at.
inline constexpr std::size_t SniffedSize = 12'000;

/// `content` has `SniffedSize` bytes, filled up with zeros.
bool LooksLikeHpgl2(std::string_view content);
bool LooksLikeCalComp(std::string_view content);

/// What stands around the data of each CalComp record.
struct CalCompFraming {
    char start = 0;
    char end = 0;
    bool doubledStart = false;
    bool checksummed = false;
    bool endsWithBackspace = false; ///< Carriage return, line feed and backspace.
};

/// `content` may have any length.
std::optional<CalCompFraming> FindCalCompFraming(std::string_view content);

/// Where `word` first starts from `from` on and before `limit`, or npos.
inline std::size_t FindBefore(std::string_view text, std::string_view word, std::size_t limit,
                              std::size_t from = 0)
{
    return text.substr(0, limit + word.size() - 1).find(word, from);
}

} // namespace imaging
