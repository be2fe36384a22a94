// The LAN link's settings file. Every value read is written straight back, so that the file always
// shows the values in force.
#pragma once

#include "lanlink/job_limits.h"
#include "platform/udp.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace lanlink {

inline constexpr const char* SettingsFileName = "lanlink.ini";

struct AnnounceSettings {
    bool sendBroadcast = true;
    bool listenBroadcast = true;
    std::uint16_t udpPort = 7660;
    /// The announce period; a station is stale after three of them.
    std::chrono::milliseconds period{30'000};

    /// The announce thread steps a third of the period at a time, refreshing the station's status
    /// at each step.
    static constexpr int StepsPerPeriod = 3;
    /// Every fourth step is a cycle: it announces the queues, asks the poll list for theirs and
    /// counts the open jobs down. A cycle is 4/3 of the period, 40 seconds with the usual 30.
    static constexpr int StepsPerCycle = 4;

    [[nodiscard]] std::chrono::milliseconds Step() const { return period / StepsPerPeriod; }
    [[nodiscard]] std::chrono::milliseconds Cycle() const { return Step() * StepsPerCycle; }
};

struct TransferSettings {
    std::string base = R"(C:\incoming)";
    std::uint16_t port = 7654;
    /// Whether the base folder takes jobs although no queue of this station shares it.
    bool baseTakesJobs = false;
    JobLimits limits;
};

struct InfoSettings {
    std::uint16_t port = 7655;
    std::string listFile = R"(d:\ploviweb\ploviweb.ini)";
    /// A host name, optionally followed by "," and a dotted address.
    std::string server;
};

struct AddressLists {
    static constexpr std::size_t MostBroadcast = 10;
    static constexpr std::size_t MostPolled = 50;

    std::vector<platform::Ipv4> broadcast;
    std::vector<platform::Ipv4> poll;
};

/// One section of host lines: "name=" and a host, optionally followed by "," and a dotted address.
struct ParsedAddresses {
    std::vector<platform::Ipv4> addresses;
    std::vector<std::string> rebuiltValues; ///< What follows "name=" in each line kept.
};
/// Resolves hosts without an address, up to `limit` addresses.
[[nodiscard]] ParsedAddresses ParseAddressLines(const std::vector<std::string>& values,
                                                std::size_t limit);

/// The address of a "host" or "host,dotted" value: the dotted part without a look-up.
[[nodiscard]] std::optional<platform::Ipv4> AddressOfHostValue(const std::string& value);

class SettingsFile {
public:
    explicit SettingsFile(std::string path = SettingsFileName) : path_(std::move(path)) {}

    [[nodiscard]] AnnounceSettings ReadAnnounce() const;
    [[nodiscard]] AddressLists ReadAddressLists() const;
    [[nodiscard]] TransferSettings ReadTransfer() const;
    /// `defaultServer` is the server asked when the file names none.
    [[nodiscard]] InfoSettings ReadInfo(const std::string& defaultServer) const;

    /// Adds a line "name=host,dotted" to the poll section.
    void AddPollHost(const std::string& host, platform::Ipv4 address) const;

private:
    std::string path_;
};

} // namespace lanlink
