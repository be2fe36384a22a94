// The client of a time server that speaks the daytime protocol.
#pragma once

#include "platform/clock.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace basekit {

inline constexpr std::uint16_t DaytimePort = 13;

/// The UTC time in a reply such as "53347 04-12-08 17:31:11 00 0 0 512.3 UTC *". None when it has
/// another form, names no real moment, or says in its sixth word that the server's clock is off.
std::optional<platform::SystemTime> ParseDaytimeReply(std::string_view reply);

/// What the server sends first. Throws platform::Error, also when a step takes longer than `limit`.
std::string AskDaytimeServer(const std::string& host, std::uint16_t port,
                             std::chrono::milliseconds limit);

/// A calendar time from year, month, day, hour, minute, second and milliseconds in decimal.
std::optional<platform::SystemTime> TimeFromFields(std::span<const std::string, 7> fields);

} // namespace basekit
