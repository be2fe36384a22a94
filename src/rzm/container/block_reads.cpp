// Reading a block's data and its stored header out of the file.
#include "rzm/container/document_core.h"

namespace rzm {

std::optional<DocumentCore::StoredData> DocumentCore::DataOf(const BlockRef& block)
{
    if (!block.record->Exists() || !Load(block))
        return std::nullopt;
    const tagRZMFileEntry& record = *block.record;
    const std::uint32_t stored = record.BlockSize - BlockHeadSize - record.HeaderSize;
    if (stored == 0 || stored > record.DataSize)
        return std::nullopt;
    return StoredData{Position(block) + BlockHeadSize + record.HeaderSize, stored};
}

std::optional<platform::Bytes> DocumentCore::ReadData(const BlockRef& block, bool plain)
{
    const auto data = DataOf(block);
    if (!data)
        return std::nullopt;
    try {
        const auto cipher = DataCipherFor(block.record->Encryption);
        if (plain)
            return ExtractChunkToMemory(*file_, data->offset, data->size, cipher.get());
        return UncompressChunkToMemory(*file_, data->offset, data->size, block.record->DataSize,
                                       cipher.get());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool DocumentCore::SaveData(const BlockRef& block, bool plain, const std::string& path)
{
    const auto data = path.empty() ? std::nullopt : DataOf(block);
    if (!data)
        return false;
    try {
        const auto cipher = DataCipherFor(block.record->Encryption);
        UncompressChunkToFile(*file_, data->offset, data->size,
                              plain ? data->size : block.record->DataSize, cipher.get(), path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<platform::Bytes> DocumentCore::ReadStoredHeader(const BlockRef& block)
{
    if (!block.record->Exists() || !Load(block) || block.record->HeaderSize == 0)
        return std::nullopt;
    try {
        return file_->ReadAt(Position(block) + BlockHeadSize, block.record->HeaderSize);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace rzm
