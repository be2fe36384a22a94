// The station's diagnostic log, `log/shopfloor.log`, shared by all its processes.
// With $SHOPFLOOR_TRACE set, every line also goes to the standard error stream.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Debug lines are dropped unless $SHOPFLOOR_TRACE is set.
enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one line with the time, program and process.
void Log(LogLevel level, std::string_view text) noexcept;

inline void LogDebug(std::string_view text)
{
    Log(LogLevel::Debug, text);
}
inline void LogInfo(std::string_view text)
{
    Log(LogLevel::Info, text);
}
inline void LogWarning(std::string_view text)
{
    Log(LogLevel::Warning, text);
}
inline void LogError(std::string_view text)
{
    Log(LogLevel::Error, text);
}

std::string LogPath();

} // namespace platform
