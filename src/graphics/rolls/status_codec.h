// The status records of the three kinds of plotter. Each decoder changes only the drawers that its
// record speaks of.
#pragma once

#include "graphics/rolls/device_rolls.h"

namespace graphics {

inline constexpr std::size_t ThreeRollStatusSize = 29;
inline constexpr std::size_t FourRollStatusSize = 207;
inline constexpr std::size_t SevenDrawerStatusSize = 213;

void DecodeThreeRollStatus(platform::ByteView status, bool paper34is30, records::RollTable& table);

void DecodeFourRollStatus(platform::ByteView status, records::RollTable& table);
[[nodiscard]] Finisher DecodeFourRollFinisher(platform::ByteView status);

void DecodeSevenDrawerStatus(platform::ByteView status, RollRules rules, records::RollTable& table);
[[nodiscard]] Finisher DecodeSevenDrawerFinisher(platform::ByteView status);
[[nodiscard]] bool SevenDrawerAsksToStop(platform::ByteView status);

} // namespace graphics
