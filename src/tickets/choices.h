// The named choices of ticket values. Each looks at the first word of its text, in any case, and
// gives nothing for a word that it does not know.
#pragma once

#include <optional>
#include <string_view>

namespace tickets {

[[nodiscard]] bool ParseTicketBool(std::string_view text);

[[nodiscard]] std::optional<int> LookupCornerPosition(std::string_view text);
[[nodiscard]] std::optional<int> LookupStampPosition(std::string_view text);
[[nodiscard]] std::optional<int> LookupStampSize(std::string_view text);
[[nodiscard]] std::optional<int> LookupStampColor(std::string_view text);
[[nodiscard]] std::optional<int> LookupStampRotation(std::string_view text);
[[nodiscard]] std::optional<int> LookupMediaType(std::string_view text);
[[nodiscard]] std::optional<int> LookupMediaFeed(std::string_view text);
[[nodiscard]] std::optional<int> LookupCutMethod(std::string_view text);
[[nodiscard]] std::optional<int> LookupFoldMethod(std::string_view text);
[[nodiscard]] std::optional<int> LookupEmulation(std::string_view text);
[[nodiscard]] std::optional<int> LookupOutputSize(std::string_view text);

/// The place, in a copy matrix, of the class of paper that a size belongs to.
[[nodiscard]] std::optional<int> LookupCopyMatrixSlot(std::string_view text);

struct Rotation {
    int code;    ///< Quarter turns; 4 as suits folding, 5 as prints fastest.
    bool turned; ///< By a further 180 degrees.
};

[[nodiscard]] std::optional<Rotation> LookupRotation(std::string_view text);

} // namespace tickets
