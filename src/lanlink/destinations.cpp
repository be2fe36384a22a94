#include "lanlink/destinations.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>

namespace lanlink {

Destinations::Destinations(std::string base, const QueueShares& shares, bool baseTakesJobs)
    : base_(std::move(base)), shares_(shares), baseTakesJobs_(baseTakesJobs)
{}

std::optional<std::string> Destinations::Resolve(std::string_view field, platform::Ipv4 peer,
                                                 bool oneFile, std::string_view name)
{
    // A file for a folder itself is only ever the remote sites list that this station asked for:
    // anything else could replace what a queue, or the station, reads as its own.
    if (oneFile) {
        const std::scoped_lock lock(mutex_);
        const auto expected = std::ranges::find_if(expected_, [&](const Expected& e) {
            return e.server == peer && platform::EqualsNoCase(e.folder, field) &&
                   platform::EqualsNoCase(e.name, name);
        });
        if (expected == expected_.end())
            return std::nullopt;
        std::string folder =
            platform::ResolvePath(expected->folder.empty() ? base_ : expected->folder);
        expected_.erase(expected);
        return folder;
    }
    if (const auto queue = shares_.FindByFolder(field))
        return platform::ResolvePath(queue->Folder);
    const bool base = field.empty() || platform::EqualsNoCase(field, base_) ||
                      platform::EqualsNoCase(platform::WithoutTrailingSeparator(field),
                                             platform::WithoutTrailingSeparator(base_));
    if (!base)
        return std::nullopt;
    // The base folder is offered to nobody unless it is a queue that this station shares, or its
    // settings say that it takes jobs: otherwise a job would go into a queue whose sharing is off.
    std::string folder = platform::ResolvePath(base_);
    if (baseTakesJobs_ || shares_.FindByResolvedFolder(folder))
        return folder;
    return std::nullopt;
}

void Destinations::ExpectDelivery(const std::string& folder, platform::Ipv4 server,
                                  std::string name)
{
    const std::scoped_lock lock(mutex_);
    expected_.push_back({folder, server, std::move(name)});
}

void Destinations::ForgetDelivery(const std::string& folder, platform::Ipv4 server)
{
    const std::scoped_lock lock(mutex_);
    const auto expected = std::ranges::find_if(
        expected_, [&](const Expected& e) { return e.server == server && e.folder == folder; });
    if (expected != expected_.end())
        expected_.erase(expected);
}

} // namespace lanlink
