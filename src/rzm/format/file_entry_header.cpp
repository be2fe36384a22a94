// File-entry header of pen sets, document stamp images and user blocks.
#include "rzm/format/typed_headers.h"

namespace rzm {

namespace {
enum Tag : std::uint16_t {
    Name = 0,
    FileType = 1,
    Ignored = 2,
    Created = 3,
    Modified = 4,
    BlockGuid = 5,
};
}

std::uint32_t FileEntryHeaderSize(const tagRZMFileEntry& entry)
{
    return static_cast<std::uint32_t>(48 + TextFieldSize(entry.Name) + entry.Extra.size());
}

void EncodeFileEntryHeader(const tagRZMFileEntry& entry, FieldWriter& out)
{
    out.Text(Name, entry.Name)
        .U16(FileType, entry.FileType)
        .Time(Created, entry.Created)
        .Time(Modified, entry.Modified)
        .Guid(BlockGuid, entry.Guid);
}

HeaderNotes DecodeFileEntryHeader(platform::ByteView fields, tagRZMFileEntry& entry)
{
    ReadFields(fields, entry.Extra, [&](std::uint16_t tag, FieldReader& reader) {
        switch (tag) {
        case Name: entry.Name = reader.Text(); break;
        case FileType: entry.FileType = reader.U16(); break;
        case Ignored: reader.U32(); break;
        case Created: entry.Created = reader.Time(); break;
        case Modified: entry.Modified = reader.Time(); break;
        case BlockGuid: entry.Guid = reader.Guid(); break;
        default: return false;
        }
        return true;
    });
    return {};
}

} // namespace rzm
