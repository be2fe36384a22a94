// Image header of previews, thumbnails, title blocks and stamp previews.
#include "rzm/format/typed_headers.h"

namespace rzm {

namespace {
enum Tag : std::uint16_t {
    Name = 0,
    FileType = 1,
    Ignored = 2,
    Created = 3,
    Modified = 4,
    Width = 5,
    Height = 6,
    BlockGuid = 7,
};
}

std::uint32_t ImageHeaderSize(const tagRZMImage& image)
{
    return static_cast<std::uint32_t>(60 + TextFieldSize(image.Name) + image.Extra.size());
}

void EncodeImageHeader(const tagRZMImage& image, FieldWriter& out)
{
    out.Text(Name, image.Name)
        .U16(FileType, image.FileType)
        .Time(Created, image.Created)
        .Time(Modified, image.Modified)
        .U32(Width, image.Width)
        .U32(Height, image.Height)
        .Guid(BlockGuid, image.Guid);
}

HeaderNotes DecodeImageHeader(platform::ByteView fields, tagRZMImage& image)
{
    ReadFields(fields, image.Extra, [&](std::uint16_t tag, FieldReader& reader) {
        switch (tag) {
        case Name: image.Name = reader.Text(); break;
        case FileType: image.FileType = reader.U16(); break;
        case Ignored: reader.U32(); break;
        case Created: image.Created = reader.Time(); break;
        case Modified: image.Modified = reader.Time(); break;
        case Width: image.Width = reader.U32(); break;
        case Height: image.Height = reader.U32(); break;
        case BlockGuid: image.Guid = reader.Guid(); break;
        default: return false;
        }
        return true;
    });
    return {};
}

} // namespace rzm
