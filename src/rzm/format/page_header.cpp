// Page header: tag 0 and the page GUID.
#include "rzm/format/typed_headers.h"

namespace rzm {

namespace {
constexpr std::uint16_t GuidTag = 0;
}

std::uint32_t PageHeaderSize(const CRZMPage& page)
{
    return static_cast<std::uint32_t>(18 + page.Extra.size() + SealSize);
}

void EncodePageHeader(const CRZMPage& page, FieldWriter& out)
{
    out.Guid(GuidTag, page.Guid);
}

HeaderNotes DecodePageHeader(platform::ByteView fields, CRZMPage& page)
{
    FieldReader reader(fields);
    std::uint16_t tag = 0;
    page.Extra.clear();
    while (reader.Next(tag)) {
        if (tag != GuidTag) {
            page.Extra = platform::ToBytes(reader.FromTag());
            break;
        }
        page.Guid = reader.Guid();
    }
    return {};
}

} // namespace rzm
