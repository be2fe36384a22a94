#include "lanlink/queue_shares.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>

namespace lanlink {

using records::QueueShareRecord;
using records::StationRecord;

namespace {

bool Opens(const records::TravellingPassword& stored, std::string_view password)
{
    return !records::IsEmpty(stored) && records::PasswordMatches(stored, password);
}

} // namespace

AccessLevel CheckAccess(const StationRecord& queue, std::string_view password)
{
    const bool level1Empty = records::IsEmpty(queue.Level1Password);
    const bool level2Empty = level1Empty && records::IsEmpty(queue.Level2Password);
    const bool level3Empty = level2Empty && records::IsEmpty(queue.Level3Password);
    if (level3Empty || Opens(queue.Level3Password, password))
        return Level3;
    if (level2Empty || Opens(queue.Level2Password, password))
        return Level2;
    if (level1Empty || Opens(queue.Level1Password, password))
        return Level1;
    return NoAccess;
}

StationRecord BuildAnnouncement(const StationRecord& own, const QueueShareRecord& queue,
                                std::uint32_t address)
{
    StationRecord packet = own;
    packet.KindWord = static_cast<std::uint32_t>(StationRecord::Kind::QueueAnnouncement);
    packet.QueueFlag = 1;
    packet.Address = address;
    packet.Folder = queue.Folder;
    packet.Flags = queue.Flags;
    packet.Reserved316 = 0;
    packet.QueueName = queue.Name;
    packet.Level1Password = records::ComplementPassword(queue.Level1Password);
    packet.Level2Password = records::ComplementPassword(queue.Level2Password);
    packet.Level3Password = records::ComplementPassword(queue.Level3Password);
    return packet;
}

QueueShares::Change QueueShares::Set(QueueShareRecord queue, bool enabled)
{
    const std::scoped_lock lock(mutex_);
    queue.Enabled = enabled ? 1 : 0;
    const auto same = std::ranges::find(queues_, queue.Name, &QueueShareRecord::Name);
    if (same != queues_.end()) {
        *same = std::move(queue);
        return Change::Replaced;
    }
    if (!enabled || queues_.size() >= Capacity)
        return Change::Refused;
    queues_.push_back(std::move(queue));
    return Change::Added;
}

std::vector<QueueShareRecord> QueueShares::Enabled() const
{
    const std::scoped_lock lock(mutex_);
    std::vector<QueueShareRecord> enabled;
    std::ranges::copy_if(queues_, std::back_inserter(enabled),
                         [](const QueueShareRecord& queue) { return queue.Enabled != 0; });
    return enabled;
}

std::optional<QueueShareRecord> QueueShares::FindByFolder(std::string_view announced) const
{
    const std::scoped_lock lock(mutex_);
    for (const QueueShareRecord& queue : queues_) {
        if (queue.Enabled && !queue.Folder.empty() &&
            platform::EqualsNoCase(queue.Folder, announced))
            return queue;
    }
    return std::nullopt;
}

std::optional<QueueShareRecord> QueueShares::FindByResolvedFolder(const std::string& folder) const
{
    const std::scoped_lock lock(mutex_);
    for (const QueueShareRecord& queue : queues_) {
        if (queue.Enabled && !queue.Folder.empty() &&
            platform::SamePath(platform::ResolvePath(queue.Folder), folder))
            return queue;
    }
    return std::nullopt;
}

} // namespace lanlink
