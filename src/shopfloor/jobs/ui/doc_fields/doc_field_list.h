// The shop's list of document field values: a classification of up to six levels, one entry a
// line, each level one tab further in.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace shopfloor::jobs {

inline constexpr int DocFieldLevels = 6;
using DocFieldTexts = std::array<std::string, DocFieldLevels>;

struct DocFieldNode {
    /// A comma of the list's line has become a line feed: the second part shows as a second line.
    std::string text;
    std::vector<DocFieldNode> children;
};

/// The entries of the top level. A line that has more tabs than the level above it is a child of
/// the entry above it, however many more; one with as many is that entry's next, one with fewer
/// goes back to its level. Empty lines, and lines below the sixth level, are left out. A list whose
/// first line begins with a tab is empty.
[[nodiscard]] std::vector<DocFieldNode> ParseDocFieldList(std::string_view text);

/// What an entry chosen at `level` (from 0) gives: at the top level the part before its line feed,
/// further down the part after it.
[[nodiscard]] std::string DocFieldResult(const std::string& text, int level);

} // namespace shopfloor::jobs
