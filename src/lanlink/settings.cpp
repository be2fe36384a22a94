#include "lanlink/settings.h"

#include "platform/ini_file.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace lanlink {
namespace {

constexpr const char* LinkSection = "LanLink";
constexpr const char* BroadcastSection = "BCastAddrs";
constexpr const char* PollSection = "PollAddrs";
/// The name under which the poll section is written when it is new.
constexpr const char* PollSectionWritten = "pollAddrs";
constexpr const char* TransferSection = "Vendrask";
constexpr const char* InfoSection = "InfoServer";
constexpr const char* HostKey = "name";

std::uint16_t PortOf(int value, std::uint16_t fallback)
{
    return value > 0 && value <= UINT16_MAX ? static_cast<std::uint16_t>(value) : fallback;
}

/// Reads a number and writes back what is in force.
int Number(platform::IniFile& ini, const char* section, const char* key, int fallback)
{
    const int value = ini.GetInt(section, key, fallback);
    ini.SetInt(section, key, value);
    return value;
}

std::string Text(platform::IniFile& ini, const char* section, const char* key,
                 const std::string& fallback)
{
    std::string value = ini.Find(section, key).value_or(fallback);
    ini.SetString(section, key, value);
    return value;
}

std::vector<std::string> HostValues(const platform::IniFile& ini, const char* section)
{
    std::vector<std::string> values;
    for (platform::IniFile::Entry& entry : ini.Entries(section)) {
        if (platform::EqualsNoCase(entry.key, HostKey))
            values.push_back(std::move(entry.value));
    }
    return values;
}

std::vector<platform::Ipv4> ReadHostSection(platform::IniFile& ini, const char* section,
                                            const char* writtenName, std::size_t limit)
{
    ParsedAddresses parsed = ParseAddressLines(HostValues(ini, section), limit);
    if (!parsed.addresses.empty()) {
        std::vector<platform::IniFile::Entry> lines;
        for (std::string& value : parsed.rebuiltValues)
            lines.push_back({HostKey, std::move(value)});
        ini.ReplaceEntries(ini.HasSection(section) ? section : writtenName, lines);
    }
    return std::move(parsed.addresses);
}

} // namespace

std::optional<platform::Ipv4> AddressOfHostValue(const std::string& value)
{
    if (const std::size_t comma = value.find(','); comma != std::string::npos)
        return platform::Ipv4::Parse(platform::Trim(std::string_view(value).substr(comma + 1)));
    if (const auto found = platform::LookUpHost(std::string(platform::Trim(value))))
        return found->address;
    return std::nullopt;
}

ParsedAddresses ParseAddressLines(const std::vector<std::string>& values, std::size_t limit)
{
    ParsedAddresses parsed;
    for (const std::string& value : values) {
        if (parsed.addresses.size() >= limit)
            break;
        if (value.find(',') != std::string::npos) {
            if (const auto address = AddressOfHostValue(value))
                parsed.addresses.push_back(*address);
            parsed.rebuiltValues.push_back(value);
        } else if (const auto found = platform::LookUpHost(std::string(platform::Trim(value)))) {
            parsed.addresses.push_back(found->address);
            parsed.rebuiltValues.push_back(
                fmt::format("{},{}", found->canonicalName, found->address.Dotted()));
        } else {
            // It stays in the file, without an address, for when it resolves again.
            parsed.rebuiltValues.push_back(value);
        }
    }
    return parsed;
}

AnnounceSettings SettingsFile::ReadAnnounce() const
{
    AnnounceSettings settings;
    platform::IniFile::Update(path_, [&](platform::IniFile& ini) {
        settings.sendBroadcast = Number(ini, LinkSection, "SendBCast", 1) != 0;
        settings.listenBroadcast = Number(ini, LinkSection, "ListenBCast", 1) != 0;
        settings.udpPort = PortOf(Number(ini, LinkSection, "UDPPort", 7660), 7660);
        const int seconds = Number(ini, LinkSection, "Sleep", 30);
        settings.period = std::chrono::seconds(seconds > 0 ? seconds : 30);
    });
    return settings;
}

AddressLists SettingsFile::ReadAddressLists() const
{
    AddressLists lists;
    platform::IniFile::Update(path_, [&](platform::IniFile& ini) {
        lists.broadcast =
            ReadHostSection(ini, BroadcastSection, BroadcastSection, AddressLists::MostBroadcast);
        lists.poll =
            ReadHostSection(ini, PollSection, PollSectionWritten, AddressLists::MostPolled);
    });
    return lists;
}

TransferSettings SettingsFile::ReadTransfer() const
{
    TransferSettings settings;
    platform::IniFile::Update(path_, [&](platform::IniFile& ini) {
        settings.base = Text(ini, TransferSection, "Base", settings.base);
        settings.port = PortOf(Number(ini, TransferSection, "NrPort", 7654), 7654);
        settings.baseTakesJobs = Number(ini, TransferSection, "BaseTakesJobs", 0) != 0;
        JobLimits& limits = settings.limits;
        const auto count = [&](const char* key, auto fallback) {
            const int value = Number(ini, TransferSection, key, static_cast<int>(fallback));
            return static_cast<decltype(fallback)>(value > 0 ? value : fallback);
        };
        const auto megabytes = [&](const char* key, std::uint64_t fallback, bool zeroFine) {
            const int value =
                Number(ini, TransferSection, key, static_cast<int>(fallback / JobLimits::Megabyte));
            return value > 0 || (zeroFine && value == 0)
                       ? static_cast<std::uint64_t>(value) * JobLimits::Megabyte
                       : fallback;
        };
        limits.jobsPerSender = count("MaxJobs", limits.jobsPerSender);
        limits.jobsInAll = count("MaxJobsAll", limits.jobsInAll);
        limits.filesPerSender = count("MaxJobFiles", limits.filesPerSender);
        limits.bytesPerSender = megabytes("MaxJobMB", limits.bytesPerSender, false);
        limits.reserveBytes = megabytes("ReserveMB", limits.reserveBytes, true);
    });
    return settings;
}

InfoSettings SettingsFile::ReadInfo(const std::string& defaultServer) const
{
    InfoSettings settings;
    platform::IniFile::Update(path_, [&](platform::IniFile& ini) {
        settings.port = PortOf(Number(ini, InfoSection, "InfoPort", 7655), 7655);
        settings.listFile = Text(ini, InfoSection, "PloviWebDir", settings.listFile);
        settings.server = ini.Find(InfoSection, "PloviWebServer").value_or(defaultServer);
        if (settings.server.find(',') == std::string::npos) {
            if (const auto found = platform::LookUpHost(settings.server))
                settings.server =
                    fmt::format("{},{}", found->canonicalName, found->address.Dotted());
        }
        ini.SetString(InfoSection, "PloviWebServer", settings.server);
    });
    return settings;
}

void SettingsFile::AddPollHost(const std::string& host, platform::Ipv4 address) const
{
    platform::IniFile::Update(path_, [&](platform::IniFile& ini) {
        const char* section = ini.HasSection(PollSection) ? PollSection : PollSectionWritten;
        std::vector<platform::IniFile::Entry> lines = ini.Entries(section);
        lines.push_back({HostKey, fmt::format("{},{}", host, address.Dotted())});
        ini.ReplaceEntries(section, lines);
    });
}

} // namespace lanlink
