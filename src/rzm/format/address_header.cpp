// Address header of the shop's and the customer's cards.
#include "rzm/format/typed_headers.h"

#include <array>

namespace rzm {

namespace {
enum Tag : std::uint16_t {
    Ignored = 10,
    Created = 11,
    Modified = 12,
    HeaderModified = 13,
    BlockGuid = 14,
};

// Tags 0 to 9, in order.
std::array<std::string*, 10> Texts(tagRZMCompany& company)
{
    return {&company.Name,    &company.Address, &company.City, &company.State, &company.Zip,
            &company.Country, &company.Phone,   &company.Fax,  &company.EMail, &company.WebSite};
}
} // namespace

std::uint32_t CompanyHeaderSize(const tagRZMCompany& company)
{
    std::uint32_t size = 54;
    for (const std::string* text : Texts(const_cast<tagRZMCompany&>(company)))
        size += TextFieldSize(*text);
    return static_cast<std::uint32_t>(size + company.Extra.size());
}

void EncodeCompanyHeader(const tagRZMCompany& company, FieldWriter& out)
{
    std::uint16_t tag = 0;
    for (const std::string* text : Texts(const_cast<tagRZMCompany&>(company)))
        out.Text(tag++, *text);
    out.Time(Created, company.Created)
        .Time(Modified, company.Modified)
        .Time(HeaderModified, company.HeaderModified)
        .Guid(BlockGuid, company.Guid);
}

HeaderNotes DecodeCompanyHeader(platform::ByteView fields, tagRZMCompany& company)
{
    const auto texts = Texts(company);
    ReadFields(fields, company.Extra, [&](std::uint16_t tag, FieldReader& reader) {
        if (tag < texts.size()) {
            *texts[tag] = reader.Text();
            return true;
        }
        switch (tag) {
        case Ignored: reader.U32(); break;
        case Created: company.Created = reader.Time(); break;
        case Modified: company.Modified = reader.Time(); break;
        case HeaderModified: company.HeaderModified = reader.Time(); break;
        case BlockGuid: company.Guid = reader.Guid(); break;
        default: return false;
        }
        return true;
    });
    return {};
}

} // namespace rzm
