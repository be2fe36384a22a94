// Names of container files that carry their creation time, such as
// "A-101 (2003.7.4.15.30.5.120).RZM", so that two containers made from one sheet never collide.
#pragma once

#include "platform/clock.h"

#include <optional>
#include <string>

namespace rzm {

/// "<cleaned text> <time part>", or the time part alone for an empty text. Nothing when the name
/// and its terminating zero need more than `room` bytes.
[[nodiscard]] std::optional<std::string>
GenerateRZMFileName(std::string_view text, const platform::SystemTime& time, std::size_t room);

/// The time part of a name: "(year.month.day.hour.minute.second.millisecond).RZM".
[[nodiscard]] std::string TimePart(const platform::SystemTime& time);

/// The time that the last "(" of a path begins, when all seven numbers are there.
[[nodiscard]] std::optional<platform::SystemTime> TimeOfName(std::string_view path);

/// Removes a trailing extension of at most three characters from a file name.
void StripShortExtension(std::string& name);

} // namespace rzm
