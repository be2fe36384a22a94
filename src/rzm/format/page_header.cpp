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
    ReadFields(fields, page.Extra, [&](std::uint16_t tag, FieldReader& reader) {
        if (tag != GuidTag)
            return false;
        page.Guid = reader.Guid();
        return true;
    });
    return {};
}

} // namespace rzm
