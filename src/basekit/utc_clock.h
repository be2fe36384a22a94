// A UTC clock that stations can compare: this machine's clock plus its difference from a time
// server, measured once a day and kept in the registry.
//
// Settings, under HKEY_LOCAL_MACHINE\SOFTWARE\Quorrel\Hollenby\UTC:
//
//     TimeServer      a daytime server. None at first: the clock then stays off the network.
//     TimeServerPort  13 at first.
//     NameServers     addresses separated by commas. If given, one of them must answer a ping
//                     before the time server is asked.
#pragma once

#include "platform/clock.h"
#include "platform/registry.h"

#include <mutex>
#include <optional>
#include <string>

namespace basekit {

/// Safe to use from several threads. No failure of the network or the registry reaches the caller.
class UtcClock {
public:
    struct Reading {
        platform::TimePoint time;
        bool corrected = false;
    };

    /// `networkLimit` bounds each of the ping, the connection and the reply.
    explicit UtcClock(std::chrono::milliseconds networkLimit = std::chrono::seconds(5));

    /// Measures first when forced, and at the first call of a day.
    Reading Read(bool force = false);

    /// False when the name is too long.
    bool SetServerHost(const std::string& host);
    /// False when the port cannot be stored; it is used all the same.
    bool SetServerPort(std::uint16_t port);

private:
    void LoadCorrection();
    void Measure();
    bool InternetAnswers() const;
    bool Store(std::string_view name, platform::RegistryValue value) const;
    template <class T>
    T Setting(std::string_view name, const T& initial) const;

    const std::chrono::milliseconds networkLimit_;
    const platform::RegistryKey key_;
    std::mutex mutex_;
    std::optional<std::string> host_;
    std::optional<std::uint16_t> port_;
    std::optional<std::uint32_t> checkedDay_;
    std::optional<platform::TimeUnits> correction_;
};

} // namespace basekit
