// File-entry header of pen sets, document stamp images and user blocks, and image header of
// previews, thumbnails, title blocks and stamp previews. Both open with the same fields; the
// image header adds the picture's size before the block GUID, which moves its GUID's tag.
#include "rzm/format/typed_headers.h"

namespace rzm {

namespace {
enum Tag : std::uint16_t {
    Name = 0,
    FileType = 1,
    Ignored = 2,
    Created = 3,
    Modified = 4,
};
constexpr std::uint16_t EntryGuid = 5;

enum ImageTag : std::uint16_t {
    Width = 5,
    Height = 6,
    ImageGuid = 7,
};

/// The leading fields, the GUID field and the seal.
constexpr std::uint32_t FileEntryFixedSize = 48;
/// The width and height fields.
constexpr std::uint32_t ImageSizeFieldsSize = 12;

void EncodeLeading(const tagRZMFileEntry& entry, FieldWriter& out)
{
    out.Text(Name, entry.Name)
        .U16(FileType, entry.FileType)
        .Time(Created, entry.Created)
        .Time(Modified, entry.Modified);
}

/// Reads one of the leading fields; false for any other tag.
bool ReadLeading(std::uint16_t tag, FieldReader& reader, tagRZMFileEntry& entry)
{
    switch (tag) {
    case Name: entry.Name = reader.Text(); break;
    case FileType: entry.FileType = reader.U16(); break;
    case Ignored: reader.U32(); break;
    case Created: entry.Created = reader.Time(); break;
    case Modified: entry.Modified = reader.Time(); break;
    default: return false;
    }
    return true;
}
} // namespace

std::uint32_t FileEntryHeaderSize(const tagRZMFileEntry& entry)
{
    return static_cast<std::uint32_t>(FileEntryFixedSize + TextFieldSize(entry.Name) +
                                      entry.Extra.size());
}

std::uint32_t ImageHeaderSize(const tagRZMImage& image)
{
    return FileEntryHeaderSize(image) + ImageSizeFieldsSize;
}

void EncodeFileEntryHeader(const tagRZMFileEntry& entry, FieldWriter& out)
{
    EncodeLeading(entry, out);
    out.Guid(EntryGuid, entry.Guid);
}

void EncodeImageHeader(const tagRZMImage& image, FieldWriter& out)
{
    EncodeLeading(image, out);
    out.U32(Width, image.Width).U32(Height, image.Height).Guid(ImageGuid, image.Guid);
}

HeaderNotes DecodeFileEntryHeader(platform::ByteView fields, tagRZMFileEntry& entry)
{
    ReadFields(fields, entry.Extra, [&](std::uint16_t tag, FieldReader& reader) {
        if (tag != EntryGuid)
            return ReadLeading(tag, reader, entry);
        entry.Guid = reader.Guid();
        return true;
    });
    return {};
}

HeaderNotes DecodeImageHeader(platform::ByteView fields, tagRZMImage& image)
{
    ReadFields(fields, image.Extra, [&](std::uint16_t tag, FieldReader& reader) {
        switch (tag) {
        case Width: image.Width = reader.U32(); break;
        case Height: image.Height = reader.U32(); break;
        case ImageGuid: image.Guid = reader.Guid(); break;
        default: return ReadLeading(tag, reader, image);
        }
        return true;
    });
    return {};
}

} // namespace rzm
