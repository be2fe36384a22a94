// A calendar date and time as records store it: eight 16-bit numbers.
#pragma once

#include "records/codec.h"

namespace records {

struct SystemTime {
    static constexpr std::size_t StoredSize = 16;

    int Year = 0;      ///< 0: never set.
    int Month = 0;     ///< 1 to 12.
    int DayOfWeek = 0; ///< 0 is Sunday.
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Milliseconds = 0;

    [[nodiscard]] bool IsSet() const { return Year != 0; }

    void Describe(Layout& layout);
    bool operator==(const SystemTime&) const = default;
};

} // namespace records
