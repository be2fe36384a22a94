#include "controllerlink/status_record.h"

#include "controllerlink/codes.h"

#include <algorithm>

namespace controllerlink {
namespace {

using records::ZkpControllerStatus;

/// Gives back a unit that has been acquired.
struct Releaser {
    platform::NamedSemaphore& semaphore;
    ~Releaser() { semaphore.Release(); }
};

} // namespace

std::optional<ZkpControllerStatus> ReadStatusRecord(std::chrono::milliseconds patience)
{
    auto semaphore = platform::NamedSemaphore::OpenExisting(ZkpControllerStatus::SemaphoreName);
    const auto block = platform::SharedMemory::OpenExisting(ZkpControllerStatus::BlockName);
    if (!semaphore || !block || block->Data().size() < ZkpControllerStatus::StoredSize ||
        !semaphore->Acquire(patience))
        return std::nullopt;
    const Releaser releaser{*semaphore};
    return records::Decode<ZkpControllerStatus>(block->Data());
}

int MaxLoadedMediaWidth(int mediaNumber, const ZkpControllerStatus& status)
{
    int widest = 0;
    for (const records::ControllerFeed& feed : status.LoadedFeeds()) {
        if (feed.MediaType == MediaTypeForKind(mediaNumber))
            widest = std::max(widest, MediaSizeWidth(feed.MediaSize));
    }
    return widest;
}

int MaxLoadedMediaWidth(int mediaNumber)
{
    const auto status = ReadStatusRecord();
    return status ? MaxLoadedMediaWidth(mediaNumber, *status) : 0;
}

StatusPublisher::StatusPublisher() : semaphore_(ZkpControllerStatus::SemaphoreName, 1, 1) {}

void StatusPublisher::Publish(const ZkpControllerStatus& status)
{
    const auto bytes = records::Encode(status);
    semaphore_.Acquire();
    const Releaser releaser{semaphore_};
    // Made under the semaphore, so that no reader sees it empty.
    if (!block_)
        block_.emplace(ZkpControllerStatus::BlockName, bytes.size());
    std::ranges::copy(bytes, block_->Data().begin());
}

} // namespace controllerlink
