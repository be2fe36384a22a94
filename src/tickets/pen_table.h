// The text of a ticket's pen table: entries "first - last width pattern;" or "pen width pattern;".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tickets {

struct PenRange {
    int first = 0;
    int last = 0;
    double width = 0;
    int pattern = 0;

    bool operator==(const PenRange&) const = default;
};

/// Entries that cannot be read are left out. The last needs no ";".
[[nodiscard]] std::vector<PenRange> ParsePenTable(std::string_view text);

/// Both drop what follows the last ";".
[[nodiscard]] std::string ConvertPenTableToMillimetres(std::string_view text);
[[nodiscard]] std::string ConvertPenTableToInches(std::string_view text);

} // namespace tickets
