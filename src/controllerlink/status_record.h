// The controller's status record in the station's shared memory: reading it, and publishing it.
#pragma once

#include "platform/named_objects.h"
#include "records/controller_status.h"

namespace controllerlink {

/// None when nobody publishes one, or its semaphore is not free in time.
[[nodiscard]] std::optional<records::ZkpControllerStatus>
ReadStatusRecord(std::chrono::milliseconds patience = std::chrono::seconds(5));

/// The widest feed, in 1/400 inch, that carries one of the engine's media; 0 when none does.
[[nodiscard]] int MaxLoadedMediaWidth(int mediaNumber, const records::ZkpControllerStatus& status);
/// The same for the published record.
[[nodiscard]] int MaxLoadedMediaWidth(int mediaNumber);

/// The record can be read from the first `Publish` until this object, or its process, ends.
class StatusPublisher {
public:
    StatusPublisher();

    void Publish(const records::ZkpControllerStatus& status);

private:
    platform::NamedSemaphore semaphore_;
    std::optional<platform::SharedMemory> block_;
};

} // namespace controllerlink
