// The ".Q" file that lies in a queue's folder: its switches, column widths and listed jobs.
#pragma once

#include "platform/bytes.h"
#include "platform/message.h"
#include "shopfloor/queues/queue_item.h"

#include <array>

namespace shopfloor::queues {

struct FolderSnapshotEntry;

inline constexpr std::uint32_t QueueFileMarker = 0xED34FC90;

struct QueueModes {
    bool AutoPrint = false;
    bool NoFlash = false;
    bool Archive = false;
    bool RestoreOnArrival = false;
    bool Scan = false;
    bool Forward = false;       ///< Listed jobs are meant for a transfer program.
    bool FillOrderForm = false; ///< Arriving jobs are meant to get a work-order form.

    bool operator==(const QueueModes&) const = default;
};

using ColumnWidths = std::array<int, 8>;
inline constexpr ColumnWidths DefaultColumnWidths{110, 110, 130, 100, 110, 60, 60, 90};

struct QueueFile {
    QueueModes Modes{};
    ColumnWidths Widths = DefaultColumnWidths;
    std::vector<QueueItem> Items{};
    /// What the operator should be told of an odd or damaged file.
    std::vector<platform::Message> Warnings{};
};

[[nodiscard]] bool IsQueueFile(platform::ByteView bytes);

/// Gives what can be read. Throws platform::FormatError only for bytes without the marker.
[[nodiscard]] QueueFile ReadQueueFile(platform::ByteView bytes);

/// The snapshot is stored, but never read back.
[[nodiscard]] platform::Bytes WriteQueueFile(const QueueFile& file,
                                             const std::vector<FolderSnapshotEntry>& snapshot);

} // namespace shopfloor::queues
