#include "shopfloor/queues/queue_file.h"

#include "platform/error.h"
#include "records/layout.h"
#include "shopfloor/queues/folder_snapshot.h"
#include "uistrings/queues.h"

namespace shopfloor::queues {
namespace {

constexpr std::uint32_t CurrentVersion = 102;
constexpr std::uint32_t FirstVersionWithItems = 101;
constexpr std::size_t FirstItemSize = 636;
constexpr std::uint32_t LargestHeaderSize = 9999;
constexpr std::uint32_t WidestColumn = 10'000;

struct Header {
    static constexpr std::size_t StoredSize = 64;

    std::uint32_t ItemSize = QueueItem::StoredSize;
    std::uint32_t ItemCount = 0;
    QueueModes Modes{};

    records::SpareBytes Spare{};
    void Describe(records::Layout& layout)
    {
        layout.U32(16, ItemSize);
        layout.U32(20, ItemCount);
        layout.Bits(24, 0, 1, Modes.AutoPrint);
        layout.Bits(24, 1, 1, Modes.NoFlash);
        layout.Bits(24, 2, 1, Modes.Archive);
        layout.Bits(24, 3, 1, Modes.RestoreOnArrival);
        layout.U8(25, Modes.Scan);
        layout.U8(26, Modes.Forward);
        layout.U8(27, Modes.FillOrderForm);
    }
};

void ReadBody(platform::ByteReader reader, QueueFile& file)
{
    const std::uint32_t version = reader.U32();
    if (version > CurrentVersion)
        file.Warnings.push_back(msg::NewerQueueFile);
    if (version < FirstVersionWithItems)
        return;

    const std::uint32_t headerSize = reader.U32();
    if (headerSize > LargestHeaderSize)
        file.Warnings.push_back(msg::QueueFileDamaged);
    if (headerSize != Header::StoredSize)
        return;

    const auto header = records::Decode<Header>(reader.Take(Header::StoredSize));
    file.Modes = header.Modes;
    for (int& width : file.Widths)
        width = static_cast<int>(std::min(reader.U32(), WidestColumn));

    const std::size_t itemSize =
        version == FirstVersionWithItems ? FirstItemSize : QueueItem::StoredSize;
    for (std::uint32_t index = 0; index < header.ItemCount; ++index)
        file.Items.push_back(records::DecodePadded<QueueItem>(reader.Take(itemSize)));
}

void WriteSnapshotEntry(platform::ByteWriter& writer, const FolderSnapshotEntry& entry)
{
    constexpr std::size_t LinksAndToggle = 28;
    constexpr std::uint32_t FolderAttribute = 0x10;

    writer.Fill(LinksAndToggle).U32(0).U32(FolderAttribute);
    writer.U64(platform::ToFileTime(entry.folder.modified).ticks).I32(entry.changes);
    writer.U32(static_cast<std::uint32_t>(entry.folder.name.size()));
    writer.Field(entry.folder.name, records::PathWidth);
}

} // namespace

bool IsQueueFile(platform::ByteView bytes)
{
    return bytes.size() >= sizeof QueueFileMarker &&
           platform::ByteReader(bytes).U32() == QueueFileMarker;
}

QueueFile ReadQueueFile(platform::ByteView bytes)
{
    if (!IsQueueFile(bytes))
        throw platform::FormatError("It is not a queue file.");
    QueueFile file;
    try {
        ReadBody(platform::ByteReader(bytes, sizeof QueueFileMarker), file);
    } catch (const platform::FormatError&) {
        file.Warnings.push_back(msg::QueueFileDamaged);
    }
    return file;
}

platform::Bytes WriteQueueFile(const QueueFile& file,
                               const std::vector<FolderSnapshotEntry>& snapshot)
{
    platform::ByteWriter writer;
    writer.U32(QueueFileMarker).U32(CurrentVersion).U32(Header::StoredSize);
    writer.Put(records::Encode(
        Header{.ItemCount = static_cast<std::uint32_t>(file.Items.size()), .Modes = file.Modes}));
    for (const int width : file.Widths)
        writer.I32(width);
    for (const QueueItem& item : file.Items)
        writer.Put(records::Encode(item));

    writer.U32(static_cast<std::uint32_t>(snapshot.size()));
    for (const FolderSnapshotEntry& entry : snapshot)
        WriteSnapshotEntry(writer, entry);
    return writer.Release();
}

} // namespace shopfloor::queues
