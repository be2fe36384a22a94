#include "shopfloor/sending/remote_sites.h"

#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"

namespace shopfloor::sending {
namespace {

/// The profile functions read no more of a section or of the list of sections.
constexpr std::size_t LongestSection = 16 * 1024;

void TakeLine(RemoteSite& site, std::string_view line, bool& inDescription, std::size_t& length)
{
    length += line.size() + 1;
    if (length > LongestSection)
        return;
    if (inDescription) {
        site.description += (site.description.empty() ? "" : "\r\n") + std::string(line);
        return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return;
    const std::string_view key = platform::Trim(line.substr(0, equals));
    const std::string value(platform::Trim(line.substr(equals + 1)));
    if (platform::EqualsNoCase(key, "info"))
        inDescription = true;
    else if (platform::EqualsNoCase(key, "Location"))
        site.location = value;
    else if (platform::EqualsNoCase(key, "Phone"))
        site.phone = value;
    else if (platform::EqualsNoCase(key, "NetAddr"))
        site.address = value;
}

} // namespace

std::string RemoteSitesFile()
{
    return platform::JoinPath(platform::ProgramFolder(), RemoteSitesFileName);
}

std::vector<RemoteSite> ReadRemoteSites(const std::string& path)
{
    const std::string text = platform::Guarded(std::string(), [&] {
        return platform::FileExists(path) ? platform::ReadTextFile(path) : std::string();
    });
    std::vector<RemoteSite> sites;
    bool inDescription = false;
    std::size_t length = 0;
    std::size_t names = 0;
    bool reading = false;
    for (std::string_view line : platform::Lines(text)) {
        line = platform::TrimRight(line, "\r");
        const std::string_view trimmed = platform::Trim(line);
        if (trimmed.starts_with('[') && trimmed.ends_with(']')) {
            const std::string name(trimmed.substr(1, trimmed.size() - 2));
            names += name.size() + 1;
            if (names > LongestSection)
                break;
            // Of a section named twice the profile functions read only the first.
            const auto same = std::ranges::find_if(sites, [&](const RemoteSite& site) {
                return platform::EqualsNoCase(site.name, name);
            });
            reading = same == sites.end();
            if (reading)
                sites.push_back({.name = name});
            inDescription = false;
            length = 0;
            continue;
        }
        if (reading)
            TakeLine(sites.back(), line, inDescription, length);
    }
    return sites;
}

} // namespace shopfloor::sending
