// The field kinds of the order form and their entries in the work-order XML.
#include "orderforms/form_fields.h"

#include "ledgerdb/tables.h"
#include "orderforms/debug_log.h"
#include "platform/text.h"

#include <algorithm>

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

// The accounting columns that hold an order field, and so limit its length.
HRESULT AccountingFieldWidth(int fieldNumber, int& width)
{
    using ledgerdb::Table;
    struct Row {
        int field;
        Table table;
        std::string_view column;
    };
    static constexpr Row map[] = {{0, Table::SetAccounting, "Company"},
                                  {1, Table::AccountingInformation, "UserName"},
                                  {1, Table::SetAccounting, "UserName"},
                                  {6, Table::SetAccounting, "AccountNumber"},
                                  {9, Table::SetAccounting, "Delivery"},
                                  {10, Table::SetAccounting, "DeliveryAddr1"},
                                  {11, Table::SetAccounting, "DeliveryAddr2"},
                                  {12, Table::SetAccounting, "DeliveryAddr3"},
                                  {13, Table::SetAccounting, "DeliveryCity"},
                                  {14, Table::SetAccounting, "DeliveryState"},
                                  {15, Table::SetAccounting, "DeliveryCountry"},
                                  {16, Table::SetAccounting, "DeliveryPostal"},
                                  {18, Table::SetAccounting, "SplitDelivery"},
                                  {19, Table::SetAccounting, "SplitDeliveryAddr1"},
                                  {20, Table::SetAccounting, "SplitDeliveryAddr2"},
                                  {21, Table::SetAccounting, "SplitDeliveryAddr3"},
                                  {22, Table::SetAccounting, "SplitDeliveryCity"},
                                  {23, Table::SetAccounting, "SplitDeliveryState"},
                                  {24, Table::SetAccounting, "SplitDeliveryCountry"},
                                  {25, Table::SetAccounting, "SplitDeliveryPostal"},
                                  {27, Table::SetAccounting, "Billing"},
                                  {28, Table::SetAccounting, "BillingAddr1"},
                                  {29, Table::SetAccounting, "BillingAddr2"},
                                  {30, Table::SetAccounting, "BillingAddr3"},
                                  {31, Table::SetAccounting, "BillingCity"},
                                  {32, Table::SetAccounting, "BillingState"},
                                  {33, Table::SetAccounting, "BillingCountry"},
                                  {34, Table::SetAccounting, "BillingPostal"},
                                  {36, Table::SetAccounting, "Project"},
                                  {37, Table::SetAccounting, "PONumber"},
                                  {41, Table::SetAccounting, "Comment"},
                                  {54, Table::SetAccounting, "SpecialInstruction"}};
    bool found = false;
    for (const Row& row : map) {
        if (row.field != fieldNumber)
            continue;
        for (const ledgerdb::Column& column : ledgerdb::ColumnsOf(row.table)) {
            if (column.type == ledgerdb::ColumnType::Text &&
                platform::EqualsNoCase(column.name, row.column) &&
                (!found || column.size < width)) {
                width = column.size;
                found = true;
            }
        }
    }
    return found ? S_OK : S_FALSE;
}

// --- Reading and writing --------------------------------------------------------------------

HRESULT WocFormField::ReadFormField(FormXml& xml)
{
    const std::string val = ValPath(), def = DefPath();
    std::uint32_t type = 0;
    TRY(xml.ReadLong(val, "TYPE", type));
    TRY(xml.ReadText(val, "DVAL", value));
    TRY(xml.ReadInt(val, "DVALC", valueCustom));
    TRY(xml.ReadInt(val, "REQ", required));
    TRY(xml.ReadInt(val, "REQC", requiredCustom));
    TRY(xml.ReadInt(val, "VIS", visible));
    TRY(xml.ReadInt(val, "VISC", visibleCustom));
    TRY(xml.ReadInt(val, "BLK", blank));
    TRY(xml.ReadInt(val, "BLKC", blankCustom));
    TRY(xml.ReadWord(val, "I43", number43));
    TRY(xml.ReadWord(val, "I43FM", shortFormPosition));
    TRY(xml.ReadWord(val, "ALGN", alignment));
    TRY(xml.ReadText(val, "TTL", title));
    TRY(xml.ReadInt(val, "TTLC", titleCustom));
    TRY(xml.ReadText(def, "TTL", defaultTitle));
    TRY(xml.ReadText(def, "DVAL", defaultValue));
    TRY(xml.ReadInt(def, "REQ", defaultRequired));
    TRY(xml.ReadInt(def, "VIS", defaultVisible));
    TRY(xml.ReadInt(def, "BLK", defaultBlank));
    dependencies = xml.ChildValues(def, "DEP", "VAL");
    return S_OK;
}

HRESULT WocFormField::Read(FormXml& xml)
{
    return ReadFormField(xml);
}

HRESULT WocFormField::WriteFormFieldAttributes(FormXml& xml) const
{
    xml.WriteWord("TYPE", static_cast<std::uint32_t>(kind));
    xml.WriteText("DVAL", value);
    xml.WriteInt("DVALC", valueCustom);
    xml.WriteInt("REQ", required);
    xml.WriteInt("REQC", requiredCustom);
    xml.WriteInt("VIS", visible);
    xml.WriteInt("VISC", visibleCustom);
    xml.WriteInt("BLK", blank);
    xml.WriteInt("BLKC", blankCustom);
    xml.WriteWord("I43", number43);
    xml.WriteWord("I43FM", shortFormPosition);
    xml.WriteWord("ALGN", alignment);
    xml.WriteText("TTL", title);
    xml.WriteInt("TTLC", titleCustom);
    xml.WriteChildren("DEP", "VAL", dependencies);
    return S_OK;
}

HRESULT WocFormField::WriteFormField(FormXml& xml, bool withDefaults) const
{
    const std::string entry = "/ROOT/FRM_FLDS/" + name;
    TRY(xml.Open(entry));
    TRY(xml.WriteValueAndDefaults(entry, withDefaults,
                                  [&] { return WriteFormFieldAttributes(xml); }));
    if (const auto* children = Children()) {
        for (const auto& child : *children)
            TRY(child->WriteFormField(xml, withDefaults));
    }
    return S_OK;
}

HRESULT WocTextField::Read(FormXml& xml)
{
    TRY(ReadFormField(xml));
    TRY(xml.ReadWord(ValPath(), "SZ", size));
    int width = 0;
    if (AccountingFieldWidth(fieldNumber, width) == S_OK)
        maxLength = static_cast<std::uint16_t>(width);
    else
        TRY(xml.ReadWord(ValPath(), "MLEN", maxLength));
    value = platform::Characters(value, 0, maxLength);
    return S_OK;
}

HRESULT WocTextField::WriteFormFieldAttributes(FormXml& xml) const
{
    TRY(WocFormField::WriteFormFieldAttributes(xml));
    xml.WriteWord("SZ", size);
    xml.WriteWord("MLEN", maxLength);
    return S_OK;
}

HRESULT WocTextAreaField::Read(FormXml& xml)
{
    TRY(ReadFormField(xml));
    TRY(xml.ReadWord(ValPath(), "ROWS", rows));
    TRY(xml.ReadWord(ValPath(), "COLS", columns));
    TRY(xml.ReadWord(ValPath(), "MLEN", maxLength));
    return S_OK;
}

HRESULT WocTextAreaField::WriteFormFieldAttributes(FormXml& xml) const
{
    TRY(WocFormField::WriteFormFieldAttributes(xml));
    xml.WriteWord("ROWS", rows);
    xml.WriteWord("COLS", columns);
    xml.WriteWord("MLEN", maxLength);
    return S_OK;
}

HRESULT WocDivLine::Read(FormXml& xml)
{
    TRY(ReadFormField(xml));
    TRY(xml.ReadWord(ValPath(), "LTYPE", lineType));
    return S_OK;
}

HRESULT WocDivLine::WriteFormFieldAttributes(FormXml& xml) const
{
    TRY(WocFormField::WriteFormFieldAttributes(xml));
    xml.WriteWord("LTYPE", lineType);
    return S_OK;
}

HRESULT WocCheckBoxField::Read(FormXml& xml)
{
    TRY(ReadFormField(xml));
    TRY(xml.ReadWord(ValPath(), "CBTYPE", boxType));
    subFields = xml.ChildValues(ValPath(), "SUB", "NAME");
    return S_OK;
}

HRESULT WocCheckBoxField::WriteFormFieldAttributes(FormXml& xml) const
{
    TRY(WocFormField::WriteFormFieldAttributes(xml));
    xml.WriteWord("CBTYPE", boxType);
    xml.WriteChildren("SUB", "NAME", subFields);
    return S_OK;
}

HRESULT WocRadioField::Read(FormXml& xml)
{
    TRY(ReadFormField(xml));
    buttons = xml.ChildValues(ValPath(), "BTN", "VAL");
    return S_OK;
}

HRESULT WocRadioField::WriteFormFieldAttributes(FormXml& xml) const
{
    TRY(WocFormField::WriteFormFieldAttributes(xml));
    xml.WriteChildren("BTN", "VAL", buttons);
    return S_OK;
}

HRESULT WocDropListField::Read(FormXml& xml)
{
    TRY(ReadFormField(xml));
    TRY(xml.ReadWord(ValPath(), "OPTYPE", optionType));
    TRY(xml.ReadInt(ValPath(), "OPC", optionsCustom));
    TRY(xml.ReadText(ValPath(), "LOWNER", listOwner));
    TRY(xml.ReadText(ValPath(), "LNAME", listName));
    options = xml.ChildValues(ValPath(), "OP", "VAL");
    defaultOptions = xml.ChildValues(DefPath(), "OP", "VAL");
    return S_OK;
}

HRESULT WocDropListField::WriteFormFieldAttributes(FormXml& xml) const
{
    TRY(WocFormField::WriteFormFieldAttributes(xml));
    xml.WriteWord("OPTYPE", optionType);
    xml.WriteText("LOWNER", listOwner);
    xml.WriteInt("OPC", optionsCustom);
    xml.WriteText("LNAME", listName);
    xml.WriteChildren("OP", "VAL", options);
    return S_OK;
}

HRESULT WocGroup::Read(FormXml& xml)
{
    TRY(ReadFormField(xml));
    children.clear();
    GroupReading outermost;
    GroupReading& groups = reading ? *reading : outermost;
    groups.names.push_back(name);
    for (const std::string& childName : xml.ChildValues(ValPath(), "SUB", "VAL")) {
        std::unique_ptr<WocFormField> child;
        const HRESULT result = CreateFormField(xml, childName, fieldNumber, child, &groups);
        if (Failed(result)) {
            groups.names.pop_back();
            // It ends the group's read. Unless the group holds itself, CreateFormField keeps the
            // group with the children read before.
            return ORDERFORMS_TRACE(result);
        }
        children.push_back(std::move(child));
    }
    groups.names.pop_back();
    return S_OK;
}

HRESULT WocGroup::WriteFormFieldAttributes(FormXml& xml) const
{
    TRY(WocFormField::WriteFormFieldAttributes(xml));
    std::vector<std::string> names;
    for (const auto& child : children)
        names.push_back(child->name);
    xml.WriteChildren("SUB", "VAL", names);
    return S_OK;
}

std::unique_ptr<WocFormField> MakeFormField(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text: return std::make_unique<WocTextField>();
    case FieldKind::TextArea: return std::make_unique<WocTextAreaField>();
    case FieldKind::StaticText: return std::make_unique<WocStaticTextField>();
    case FieldKind::Radio: return std::make_unique<WocRadioField>();
    case FieldKind::Group: return std::make_unique<WocGroup>();
    case FieldKind::DropList: return std::make_unique<WocDropListField>();
    case FieldKind::WocDivLine: return std::make_unique<WocDivLine>();
    case FieldKind::CheckBox: return std::make_unique<WocCheckBoxField>();
    }
    return nullptr;
}

HRESULT CreateFormField(FormXml& xml, const std::string& name, int fieldNumber,
                        std::unique_ptr<WocFormField>& field, GroupReading* reading)
{
    std::uint32_t type = 0;
    TRY(xml.ReadLong("/ROOT/FRM_FLDS/" + name + "/VAL", "TYPE", type));
    std::unique_ptr<WocFormField> made = MakeFormField(static_cast<FieldKind>(type));
    if (!made)
        return ORDERFORMS_TRACE(E_INVALIDARG);
    if (made->kind == FieldKind::Group && reading &&
        std::ranges::any_of(reading->names, [&](const std::string& g) {
            return platform::EqualsNoCase(g, name);
        })) {
        reading->holdsItself = true;
        return ORDERFORMS_TRACE(E_INVALIDARG); // a group that holds itself would never end
    }
    made->name = name;
    made->fieldNumber = fieldNumber;
    auto* group = dynamic_cast<WocGroup*>(made.get());
    GroupReading outermost;
    GroupReading& groups = reading ? *reading : outermost;
    if (group)
        group->reading = &groups;
    const HRESULT read = made->Read(xml);
    if (group) {
        group->reading = nullptr;
        if (groups.holdsItself)
            return read;
    }
    if (Failed(read))
        ORDERFORMS_TRACE(read);
    field = std::move(made);
    return S_OK;
}

} // namespace orderforms
