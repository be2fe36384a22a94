// The rolls and trays that a plotter has loaded. It is never stored.
#pragma once

#include "records/media.h"

#include <array>
#include <cstddef>

namespace records {

struct Roll {
    /// The `MaxLength` of a continuous roll.
    static constexpr int Endless = 200'000'000;

    records::Media Media = records::Media::None; ///< `None`: nothing is loaded.
    int BytesPerLine = 0;
    int Width = 0;          ///< In 1/400 inch.
    int MaxLength = 0;      ///< In lines.
    bool SheetFlag = false; ///< Special media: a roll without the flag is preferred.

    [[nodiscard]] bool IsLoaded() const { return Media != records::Media::None; }
    bool operator==(const Roll&) const = default;
};

inline constexpr std::size_t MaxRolls = 12;

using RollTable = std::array<Roll, MaxRolls>;

} // namespace records
