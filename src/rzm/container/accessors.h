// The one mechanism under CRZM's accessors: find the block that an accessor names, make sure its
// header is loaded, then read or change one field of its record with the rules that every
// accessor shares.
#pragma once

#include "rzm/container/counted_memory.h"
#include "rzm/container/document_core.h"
#include "rzm/container/page_blocks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

namespace rzm {

/// Whether a setter needs the document open for writing, or only open.
enum class Access { Open, Write };

using Block = std::optional<BlockRef>;

/// The constant empty text that getters give.
inline constexpr const char* EmptyText = "";

/// What a data setter was given.
struct DataArgs {
    const char* path = nullptr;
    const std::uint8_t* buffer = nullptr;
    std::uint32_t size = 0;
    std::uint8_t compress = 0;
    std::uint8_t encrypt = 0;
    /// Stored as given, whatever the caller asks.
    bool plain = false;
    /// The record's file type is told from the data.
    bool detect = true;

    bool HasData() const { return (path && *path) || size != 0; }
};

/// Nothing found by a lookup.
inline constexpr std::uint32_t NotFound = 0xFFFFFFFF;

class Accessors {
public:
    explicit Accessors(DocumentCore& core) : core_(core) {}

    DocumentCore& Core() { return core_; }
    bool Allowed(Access access) const
    {
        return access == Access::Write ? core_.Writable() : core_.IsOpen();
    }

    // Naming blocks. None for an index out of range.
    Block Drawing(std::uint32_t page) { return Single(page, PageKind::Drawing); }
    Block Preview(std::uint32_t page) { return Single(page, PageKind::Preview); }
    Block Thumbnail(std::uint32_t page) { return Single(page, PageKind::Thumbnail); }
    Block TitleBlock(std::uint32_t page) { return Single(page, PageKind::TitleBlock); }
    Block Info(std::uint32_t page) { return Single(page, PageKind::Info); }
    Block RedLine(std::uint32_t page, std::uint32_t index)
    {
        return Listed(page, PageKind::RedLine, index);
    }
    Block Stamp(std::uint32_t page, std::uint32_t index)
    {
        return Listed(page, PageKind::Stamp, index);
    }
    Block StampPreview(std::uint32_t page, std::uint32_t index)
    {
        return Listed(page, PageKind::StampPreview, index);
    }
    Block PageUser(std::uint32_t page, std::uint32_t index)
    {
        return Listed(page, PageKind::UserBlock, index);
    }
    Block PenSet(std::uint32_t index) { return DocListed(DocKind::PenSet, index); }
    Block StampImage(std::uint32_t index) { return DocListed(DocKind::StampImage, index); }
    Block DocUser(std::uint32_t index) { return DocListed(DocKind::UserBlock, index); }
    Block Shop() { return Company(DocKind::Shop); }
    Block Customer() { return Company(DocKind::Customer); }

    /// The block is usable: named, and loaded when it is in the file.
    bool Ready(const Block& block) { return block && core_.IsOpen() && core_.Ready(*block); }

    template <class R, class T>
    T Get(const Block& block, T R::*field, T empty = T{})
    {
        if (!Ready(block))
            return empty;
        return static_cast<R&>(*block->record).*field;
    }

    /// Stores a header value; it reaches the file at close.
    template <class R, class T, class V>
    int Set(const Block& block, T R::*field, V value, Access access = Access::Write)
    {
        if (!Allowed(access) || !Ready(block))
            return 0;
        static_cast<R&>(*block->record).*field = static_cast<T>(value);
        Changed(*block);
        return 1;
    }

    const char* Text(const Block& block, std::string tagRZMFileEntry::*field)
    {
        return Ready(block) ? ((*block->record).*field).c_str() : EmptyText;
    }

    template <class R>
    const char* Text(const Block& block, std::string R::*field)
    {
        return Ready(block) ? (static_cast<R&>(*block->record).*field).c_str() : EmptyText;
    }

    /// A block's name: empty for a bad index, null when its header cannot be read.
    const char* Name(const Block& block)
    {
        if (!block)
            return EmptyText;
        return Ready(block) ? block->record->Name.c_str() : nullptr;
    }

    /// Refuses a null text, and one too long for the file.
    template <class R>
    int SetText(const Block& block, std::string R::*field, const char* text,
                Access access = Access::Write)
    {
        if (!text || std::strlen(text) > 0xFFFF)
            return 0;
        return Set(block, field, std::string(text), access);
    }

    /// 0 for a bad index or a block not in the file, -1 when its header cannot be read.
    template <class R>
    int GetTime(const Block& block, platform::FileTime R::*field, platform::FileTime& time)
    {
        time = {};
        if (!block || !core_.IsOpen() || !block->record->Exists())
            return 0;
        if (!core_.Ready(*block))
            return -1;
        time = static_cast<R&>(*block->record).*field;
        return 1;
    }

    /// `explicitMark` is the flag that keeps the time through the write-back.
    template <class R, class M = bool tagRZMFileEntry::*>
    int SetTime(const Block& block, platform::FileTime R::*field, const platform::FileTime& time,
                M explicitMark = nullptr)
    {
        if (!Set(block, field, time))
            return 0;
        if (explicitMark)
            static_cast<R&>(*block->record).*explicitMark = true;
        return 1;
    }

    /// 0 for a bad index (and, with `missingIsZero`, a block not in the file), -1 when the header
    /// cannot be read.
    int GetGuid(const Block& block, platform::Guid& guid, bool missingIsZero = false);
    int SetGuid(const Block& block, const platform::Guid& guid, Access access = Access::Write)
    {
        return Set(block, &tagRZMFileEntry::Guid, guid, access);
    }

    template <class R>
    const char* Date(const Block& block, platform::FileTime R::*time, std::string R::*cache)
    {
        return Format(block, time, cache, true);
    }
    template <class R>
    const char* Time(const Block& block, platform::FileTime R::*time, std::string R::*cache)
    {
        return Format(block, time, cache, false);
    }
    template <class R>
    double DateTime(const Block& block, platform::FileTime R::*time)
    {
        return Ready(block) ? OleDate(static_cast<R&>(*block->record).*time) : 0.0;
    }

    /// The block's data, into the caller's buffer or a new one (Part of every data getter).
    std::uint8_t* Data(const Block& block, std::uint8_t* buffer, std::uint32_t* size,
                       bool plain = false);
    int SaveData(const Block& block, const char* path, bool plain = false);
    std::uint8_t* Header(const Block& block, std::uint8_t* buffer, std::uint32_t* size);
    int SaveHeader(const Block& block, const char* path);
    /// Hands bytes to a caller as a data getter does.
    static std::uint8_t* HandOut(const platform::Bytes& bytes, std::uint8_t* buffer,
                                 std::uint32_t* size);

    /// The page exists, or is the next one and may be appended now.
    bool PageFor(std::uint32_t page, bool mayAppend = true);
    /// A new block's record: created now, a fresh GUID, loaded; with `modifiedNow` also its
    /// modified time, marked set.
    void Fresh(tagRZMFileEntry& record, bool modifiedNow);
    void FreshDrawing(tagRZMDrawing& record);
    /// Writes a block with the data a setter was given (Part of every data setter).
    bool Store(const BlockRef& block, const DataArgs& args);
    /// Writes entry `index` of a block list with `args`, once `fill(record, added)` has set its
    /// header fields. An index equal to the count appends a fresh entry, modified now when
    /// `modifiedNow`. On failure an appended entry is dropped and an existing one put back.
    template <class Record, class Fill>
    int StoreListed(std::vector<Record>& list, std::uint32_t page, std::uint16_t kind,
                    HeaderFormat format, std::uint32_t index, bool modifiedNow,
                    const DataArgs& args, Fill fill)
    {
        const bool added = index == list.size();
        if (added)
            Fresh(list.emplace_back(), modifiedNow);
        const BlockRef block{page, kind, format, &list[index]};
        const RecordBackup before(block);
        if (!added && !core_.Load(block))
            return 0;
        fill(list[index], added);
        if (!Store(block, args)) {
            if (added)
                list.pop_back();
            else
                before.Restore();
            return 0;
        }
        Changed(block);
        return 1;
    }
    /// The first pen set of that name, without regard to case; NotFound also when a header met
    /// on the way cannot be read.
    std::uint32_t FindPenSet(const std::string& name);
    /// The first entry of a list of that name, compared without regard to case or byte for byte.
    template <class List>
    std::uint32_t FindByName(List& list, std::uint32_t page, std::uint16_t kind,
                             HeaderFormat format, const std::string& name, bool exactCase);

    /// Replaces the stored header of a page's redline or stamp placement with bytes in stored
    /// form; index = count appends one (Part of the raw header setters).
    int SetListedHeader(std::uint16_t kind, std::uint32_t page, std::uint32_t index,
                        const char* path, const std::uint8_t* buffer, std::uint32_t size);

    void Changed(const BlockRef& block)
    {
        block.record->Changed = true;
        core_.MarkDirectoryChanged();
    }

    static double OleDate(const platform::FileTime& time);

private:
    Block Single(std::uint32_t page, std::uint16_t kind);
    Block Listed(std::uint32_t page, std::uint16_t kind, std::uint32_t index);
    Block DocListed(std::uint16_t kind, std::uint32_t index);
    Block Company(std::uint16_t kind);

    template <class R>
    const char* Format(const Block& block, platform::FileTime R::*time, std::string R::*cache,
                       bool date)
    {
        if (!Ready(block))
            return EmptyText;
        auto& record = static_cast<R&>(*block->record);
        record.*cache = FormatTime(record.*time, date);
        return (record.*cache).c_str();
    }
    static std::string FormatTime(const platform::FileTime& time, bool date);

    DocumentCore& core_;
};

namespace detail {
inline bool SameName(const std::string& a, const std::string& b, bool exactCase)
{
    if (exactCase)
        return a == b;
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
} // namespace detail

template <class List>
std::uint32_t Accessors::FindByName(List& list, std::uint32_t page, std::uint16_t kind,
                                    HeaderFormat format, const std::string& name, bool exactCase)
{
    for (std::uint32_t n = 0; n < list.size(); ++n) {
        if (!core_.Ready({page, kind, format, &list[n]}))
            return NotFound;
        if (detail::SameName(list[n].Name, name, exactCase))
            return n;
    }
    return NotFound;
}

} // namespace rzm
