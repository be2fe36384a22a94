// Reads the input as a queue file, and shows its items as the list does.
#include "shopfloor/queues/queue_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace shopfloor::queues;
    if (!IsQueueFile({data, size}))
        return 0;
    for (const QueueItem& item : ReadQueueFile({data, size}).Items) {
        for (const Column column : {Column::Name, Column::FileTime, Column::JobDate})
            static_cast<void>(ColumnText(item, column));
    }
    return 0;
}
