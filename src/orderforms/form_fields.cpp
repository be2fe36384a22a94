#include "orderforms/form_fields.h"

#include "ledgerdb/tables.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/language.h"
#include "platform/text.h"
#include "yzoprotlang/yzoprotlang.h"

#include <fmt/format.h>

#include <algorithm>

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

namespace {

std::string titleCellColor = "cccccc";

const char* Bool(int flag)
{
    return flag ? "true" : "false";
}

std::string RowColour(bool flag)
{
    return flag ? "ADD8E6" : "ffffff";
}

} // namespace

void SetTitleCellColor(std::string colour)
{
    titleCellColor = std::move(colour);
}

const std::string& TitleCellColor()
{
    return titleCellColor;
}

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

void CustomizerLists::Append(std::string_view name, std::string_view vis, std::string_view req,
                             std::string_view blk, std::string_view value, std::string_view ttl,
                             std::string_view visDef, std::string_view reqDef,
                             std::string_view blkDef, std::string_view valueDef,
                             std::string_view ttlDef)
{
    AppendQuoted(names, name);
    AppendQuoted(visible, vis);
    AppendQuoted(required, req);
    AppendQuoted(blank, blk);
    AppendQuoted(defaultValue, value);
    AppendQuoted(title, ttl);
    AppendQuoted(visibleDefaults, visDef);
    AppendQuoted(requiredDefaults, reqDef);
    AppendQuoted(blankDefaults, blkDef);
    AppendQuoted(valueDefaults, valueDef);
    AppendQuoted(titleDefaults, ttlDef);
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
    std::vector<std::string> reading;
    std::vector<std::string>& groups = readingGroups ? *readingGroups : reading;
    groups.push_back(name);
    for (const std::string& childName : xml.ChildValues(ValPath(), "SUB", "VAL")) {
        std::unique_ptr<WocFormField> child;
        const HRESULT result = CreateFormField(xml, childName, fieldNumber, child, &groups);
        if (Failed(result)) {
            groups.pop_back();
            return ORDERFORMS_TRACE(result);
        }
        children.push_back(std::move(child));
    }
    groups.pop_back();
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
                        std::unique_ptr<WocFormField>& field,
                        std::vector<std::string>* readingGroups)
{
    std::uint32_t type = 0;
    TRY(xml.ReadLong("/ROOT/FRM_FLDS/" + name + "/VAL", "TYPE", type));
    std::unique_ptr<WocFormField> made = MakeFormField(static_cast<FieldKind>(type));
    if (!made)
        return ORDERFORMS_TRACE(E_INVALIDARG);
    if (made->kind == FieldKind::Group && readingGroups &&
        std::ranges::any_of(*readingGroups,
                            [&](const std::string& g) { return platform::EqualsNoCase(g, name); }))
        return ORDERFORMS_TRACE(E_INVALIDARG); // a group that holds itself would never end
    made->name = name;
    made->fieldNumber = fieldNumber;
    if (auto* group = dynamic_cast<WocGroup*>(made.get()))
        group->readingGroups = readingGroups;
    const HRESULT read = made->Read(xml);
    if (auto* group = dynamic_cast<WocGroup*>(made.get())) {
        group->readingGroups = nullptr;
        if (read == E_INVALIDARG)
            return read;
    }
    if (Failed(read))
        ORDERFORMS_TRACE(read);
    field = std::move(made);
    return S_OK;
}

// --- Order-form rows --------------------------------------------------------------------------

namespace {

// A row of the order form: the field's cells, in a row that its scripts find by the field's name.
void AppendRow(std::string& out, const std::string& name, std::string_view cells)
{
    out += fmt::format("\n<TR id=\"{}_TR\">\n{}</TR>\n\n", name, cells);
}

constexpr std::string_view Keys = "onkeydown=\"OnKeyDown()\" onfocus=\"OnFocus()\"";

} // namespace

void WocFormField::AppendTitledRow(std::string& out, std::string_view value) const
{
    AppendRow(out, name, TitleCell() + "<TD valign=\"top\">" + std::string(value) + "</TD>\n");
}

std::string WocFormField::TitleCell() const
{
    const std::string escaped = HtmlEscape(title);
    return fmt::format("<TD valign=\"top\" bgcolor=\"#{}\" align=\"{}\"><DIV id=\"{}\" "
                       "style=\"font-weight:{}\"><NOBR>{}</NOBR></DIV></TD>\n"
                       "<TD>&nbsp;&nbsp;&nbsp;</TD>\n",
                       titleCellColor, alignment == 1 ? "left" : "right", name,
                       required ? "bold" : "normal", escaped.empty() ? "&nbsp" : escaped);
}

HRESULT WocTextField::RenderFormRow(std::string& out) const
{
    if (!visible)
        return S_OK;
    AppendTitledRow(out, fmt::format("<INPUT type=\"text\" name=\"{0}_VAL\" id=\"{0}_VAL\" "
                                     "size=\"{1}\" maxlength=\"{2}\" value=\"{3}\" {4}>",
                                     name, size, maxLength, HtmlEscape(value), Keys));
    return S_OK;
}

HRESULT WocTextAreaField::RenderFormRow(std::string& out) const
{
    if (!visible)
        return S_OK;
    AppendTitledRow(out, fmt::format("<TEXTAREA rows=\"{0}\" id=\"{1}_VAL\" name=\"{1}_VAL\" "
                                     "cols=\"{2}\" {3}>{4}</TEXTAREA>",
                                     rows, name, columns, Keys, HtmlEscape(value)));
    return S_OK;
}

HRESULT WocStaticTextField::RenderFormRow(std::string& out) const
{
    if (!visible)
        return S_OK;
    out += fmt::format("\n<TR>\n<TD colspan=\"3\" valign=\"top\" bgcolor=\"{}\">{}</TD>\n</TR>\n\n",
                       titleCellColor, HtmlEscape(title));
    return S_OK;
}

HRESULT WocRadioField::RenderFormRow(std::string& out) const
{
    if (!visible)
        return S_OK;
    std::string cells = "\n";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string escaped = HtmlEscape(buttons[i]);
        cells += fmt::format("{}<INPUT type=\"radio\" value=\"{}\" name=\"{}_VAL\" {} {}>{}\n",
                             i ? "<BR>" : "", escaped, name, Keys,
                             buttons[i] == value ? " checked" : "", escaped);
    }
    AppendTitledRow(out, cells);
    return S_OK;
}

HRESULT WocDropListField::RenderGroupItem(std::string& out) const
{
    if (!visible)
        return S_OK;
    std::string list;
    static constexpr std::string_view writers[] = {"", "WriteMonthOptions", "WriteDayOptions",
                                                   "WriteYearOptions"};
    if (optionType >= 1 && optionType <= 3) {
        list = fmt::format("<SCRIPT>\ndocument.write({}());\n</SCRIPT>\n", writers[optionType]);
    } else {
        for (const std::string& option : options) {
            const std::string escaped = HtmlEscape(option);
            list += fmt::format("<OPTION value=\"{}\"{}>{}</OPTION>\n", escaped,
                                option == value ? " selected" : "", option == "--" ? "" : escaped);
        }
    }
    out += fmt::format("<SELECT size=\"1\" name=\"{0}_VAL\" id=\"{0}_VAL\" {1}>\n{2}</SELECT>\n",
                       name, Keys, list);
    return S_OK;
}

HRESULT WocDropListField::RenderFormRow(std::string& out) const
{
    if (!visible)
        return S_OK;
    std::string list = "\n";
    TRY(RenderGroupItem(list));
    AppendTitledRow(out, list);
    return S_OK;
}

HRESULT WocCheckBoxField::RenderGroupItem(std::string& out) const
{
    if (!visible)
        return S_OK;
    out += fmt::format("{0} <INPUT type=\"checkbox\" name=\"{1}_VAL\" id=\"{1}_VAL\" value=\"{2}\" "
                       "{3}>\n",
                       HtmlEscape(title), name, HtmlEscape(value), Keys);
    return S_OK;
}

HRESULT WocCheckBoxField::RenderFormRow(std::string& out) const
{
    if (!visible)
        return S_OK;
    if (boxType == 0) {
        AppendRow(
            out, name,
            fmt::format(
                "<TD valign=\"top\" bgcolor=\"#{0}\" align=\"right\">\n<DIV "
                "id=\"{1}\"><NOBR>{2}</NOBR>"
                "</div></TD>\n<TD>&nbsp;&nbsp;&nbsp;</TD>\n<TD valign=\"top\">\n<INPUT "
                "type=\"checkbox\" id=\"{1}_VAL\" name=\"{1}_VAL\" value=\"{3}\" {4}>\n</TD>\n",
                titleCellColor, name, HtmlEscape(title), HtmlEscape(value), Keys));
    } else if (boxType == 1) {
        AppendRow(
            out, name,
            fmt::format("<TD colspan=\"3\" valign=\"top\" bgcolor=\"#{0}\" align=\"left\">\n<INPUT "
                        "type=\"checkbox\" name=\"{1}_VAL\" id=\"{1}_VAL\" value=\"{2}\" "
                        "onchange=\"UPDATE_{1}()\" {3}>\n<SPAN ID = "
                        "\"{1}\"><NOBR>{4}:</NOBR></SPAN>\n</TD>\n",
                        titleCellColor, name, HtmlEscape(value), Keys, HtmlEscape(title)));
    } else {
        return ORDERFORMS_TRACE(E_NOTIMPL);
    }
    return S_OK;
}

HRESULT WocDivLine::RenderFormRow(std::string& out) const
{
    if (!visible)
        return S_OK;
    switch (lineType) {
    case 0:
        out += "<TR><TD colspan=\"3\" valign=\"top\" align=\"left\" width=\"150\" "
               "height=\"7\"></TD></TR>\n<TR><TD colspan=\"3\" valign=\"top\" bgcolor=\"#808080\" "
               "align=\"left\" width=\"150\" height=\"7\"></TD></TR>\n<TR><TD colspan=\"3\" "
               "valign=\"top\" align=\"left\" width=\"150\" height=\"7\"></TD></TR>\n";
        break;
    case 1: out += "<TR><TD colspan=\"3\"><HR size=\"1\"></TD></TR>\n"; break;
    case 2: out += "<TR><TD>&nbsp;</TD><TD colspan=\"2\"><HR size=\"1\"></TD></TR>\n"; break;
    default: break;
    }
    return S_OK;
}

HRESULT WocFormField::RenderGroupItem(std::string&) const
{
    return E_NOTIMPL;
}

HRESULT WocGroup::RenderFormRow(std::string& out) const
{
    std::string joined;
    for (const auto& child : children)
        TRY(child->RenderGroupItem(joined));
    if (visible == 1 || !joined.empty())
        AppendTitledRow(out, joined);
    return S_OK;
}

// --- Customization ----------------------------------------------------------------------------

bool WocFormField::IsCustomizable() const
{
    return valueCustom || blankCustom || visibleCustom || requiredCustom || titleCustom;
}

bool WocGroup::IsCustomizable() const
{
    return WocFormField::IsCustomizable() ||
           std::ranges::any_of(children, [](const auto& child) { return child->IsCustomizable(); });
}

HRESULT WocFormField::ApplyCustomization(const PostedValues& posted,
                                         const std::map<std::string, int>& currentVisibility)
{
    if (const auto* on = FindPosted(posted, name + "_VIS"); on && visibleCustom)
        visible = *on == "ON";
    if (const auto* on = FindPosted(posted, name + "_REQ"); on && requiredCustom)
        required = *on == "ON";
    if (const auto* on = FindPosted(posted, name + "_BLK"); on && blankCustom)
        blank = *on == "ON";
    if (const auto* text = FindPosted(posted, name + "_DVAL"); text && valueCustom)
        value = *text;
    if (const auto* text = FindPosted(posted, name + "_TTL_VAL"); text && titleCustom)
        title = *text;
    if (!dependencies.empty()) {
        // A dependency that the page did not post keeps counting with its current visibility.
        bool anyVisible = false;
        for (const std::string& dependency : dependencies) {
            if (const auto* on = FindPosted(posted, dependency + "_VIS")) {
                anyVisible = *on == "ON";
            } else {
                const auto current = currentVisibility.find(dependency);
                anyVisible = current != currentVisibility.end() && current->second;
            }
            if (anyVisible)
                break;
        }
        visible = anyVisible;
    }
    return S_OK;
}

HRESULT WocDropListField::ApplyCustomization(const PostedValues& posted,
                                             const std::map<std::string, int>& currentVisibility)
{
    TRY(WocFormField::ApplyCustomization(posted, currentVisibility));
    if (const auto* area = FindPosted(posted, listOwner + "_AREA")) {
        options.clear();
        if (!area->empty())
            options.emplace_back("--");
        std::string_view rest = *area;
        while (true) {
            const std::size_t end = rest.find("\r\n");
            options.emplace_back(rest.substr(0, end));
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 2);
        }
    }
    return S_OK;
}

HRESULT WocGroup::ApplyCustomization(const PostedValues& posted,
                                     const std::map<std::string, int>& currentVisibility)
{
    TRY(WocFormField::ApplyCustomization(posted, currentVisibility));
    for (const auto& child : children)
        TRY(child->ApplyCustomization(posted, currentVisibility));
    return S_OK;
}

// --- Customizer rows --------------------------------------------------------------------------

std::string WocFormField::DefaultValueRow(const std::string& colour, int size, int maxLength) const
{
    if (!valueCustom)
        return fmt::format("<TR>\n<TD valign=\"top\" bgcolor=\"#{}\" align=\"left\" "
                           "height=\"25\">\n</TD>\n</TR>\n\n",
                           colour);
    return fmt::format(
        "<TR id=\"{0}_DEF_TR\">\n<TD valign=\"top\" bgcolor=\"#{1}\" align=\"left\" "
        "height=\"25\">\n<DIV id=\"{0}_DEF\">{2}: <INPUT name=\"{0}_DVAL\" id=\"{0}_DVAL\" "
        "type=\"text\" size=\"{3}\" maxlength=\"{4}\" onkeydown=\"ClearAlwaysBlank('{0}')\" "
        "onfocus=\"OnFocus()\"></DIV>\n</TD>\n</TR>\n\n",
        name, colour, HtmlEscape(LanguageText(lang::DefaultValue.number)), size, maxLength);
}

namespace {

HRESULT CustomizeRow(const WocFormField& field, std::string& out, bool& colourFlag, int size,
                     int maxLength, bool diskette)
{
    if (!field.IsCustomizable() || (diskette && !field.visible))
        return S_OK;
    const std::string colour = RowColour(colourFlag);
    std::string boxes;
    const auto label = [](const uistrings::Text<0>& text) {
        return HtmlEscape(LanguageText(text.number));
    };
    if (field.requiredCustom && !diskette)
        boxes += fmt::format("<DIV id=\"{0}_REQ_CB\"><INPUT type=\"checkbox\" id=\"{0}_REQ\" "
                             "name=\"{0}_REQ\" onclick=\"UpdateRequiredStyle('{0}')\" {1}>{2}"
                             "</DIV>\n",
                             field.name, Keys, label(lang::Required));
    if (field.visibleCustom && !diskette)
        boxes += fmt::format("<DIV id=\"{0}_VIS_CB\"><INPUT type=\"checkbox\" id=\"{0}_VIS\" "
                             "name=\"{0}_VIS\" onclick=\"UpdateVisibleStyle('{0}')\" {1}>{2}"
                             "</DIV>\n",
                             field.name, Keys, label(lang::Visible));
    if (field.blankCustom)
        boxes += fmt::format("<INPUT type=\"checkbox\" id=\"{0}_BLK\" name=\"{0}_BLK\" "
                             "onchange=\"ClearDefaultValue('{0}')\" {1}>{2}\n",
                             field.name, Keys, label(lang::AlwaysBlank));
    std::string editor, attributes;
    if (field.titleCustom && !diskette) {
        editor = fmt::format("<DIV id=\"{0}_TTL_DIV\" style=\"position:absolute; "
                             "visibility:hidden\"><INPUT id=\"{0}_TTL_VAL\" name=\"{0}_TTL_VAL\" "
                             "type=\"text\" size=\"50\" maxlength=\"50\" onkeydown=\"KeyDone()\" "
                             "onblur=\"BlurDone()\" onfocus=\"OnFocus()\"></DIV>",
                             field.name);
        attributes = "onclick=\"EditRow()\" onmouseover=\"LightRow()\" "
                     "onmouseout=\"UnLightRow()\" style=\"cursor:pointer\" "
                     "onkeydown=\"OnKeyEdit()\" tabindex=\"0\"";
    }
    out += fmt::format(
        "<TR>\n<TD rowspan=\"2\" bgcolor=\"#{0}\" valign=\"top\" align=\"left\" width=\"150\" "
        "height=\"50\">\n{1}</TD>\n<TD valign=\"top\" bgcolor=\"#{0}\" align=\"left\" "
        "height=\"25\">\n<DIV id=\"{2}_TTL\" name=\"{2}_TTL\" style=\"font-weight:{3}\" "
        "{4}>{5}</DIV>\n{6}</TD>\n</TR>\n{7}",
        colour, boxes, field.name, field.required ? "bold" : "normal", attributes,
        HtmlEscape(field.title), editor, field.DefaultValueRow(colour, size, maxLength));
    colourFlag = !colourFlag;
    return S_OK;
}

} // namespace

HRESULT WocFormField::RenderCustomizeRow(std::string& out, bool& colourFlag) const
{
    return CustomizeRow(*this, out, colourFlag, 37, 79, false);
}

HRESULT WocTextField::RenderCustomizeRow(std::string& out, bool& colourFlag) const
{
    return CustomizeRow(*this, out, colourFlag, size, maxLength, false);
}

HRESULT WocFormField::RenderDisketteRow(std::string& out, bool& colourFlag) const
{
    const auto* text = dynamic_cast<const WocTextField*>(this);
    return CustomizeRow(*this, out, colourFlag, text ? text->size : 37, text ? text->maxLength : 79,
                        true);
}

HRESULT WocDropListField::RenderCustomizeRow(std::string& out, bool& colourFlag) const
{
    TRY(WocFormField::RenderCustomizeRow(out, colourFlag));
    if (!OwnsEditableList() || !IsCustomizable())
        return S_OK;
    std::vector<std::string> shown;
    for (const std::string& option : options) {
        if (option != "--")
            shown.push_back(HtmlEscape(option));
    }
    const std::string colour = RowColour(colourFlag);
    const auto text = [](const uistrings::Text<0>& t) {
        return HtmlEscape(LanguageText(t.number));
    };
    out += fmt::format(
        "<TR id=\"{0}_LIST_TR\">\n<TD valign=\"center\" bgcolor=\"#{1}\" style=\"font-size:8pt; "
        "color:#000000; font-family: verdana, helvetica\">\n<LI>{2}</LI><P>\n<LI>{3} <U "
        "id=\"{0}_FMT\" onclick=\"FormatCustListBox('{0}_AREA')\" style=\"cursor:pointer\" "
        "title=\"{4}\">{5}</U> {6}</LI>\n</TD>\n<TD valign=\"top\" bgcolor=\"#{1}\" "
        "align=\"left\">\n<DIV id=\"{0}_LIST\">\n<P>{7}</P><BR>\n<TEXTAREA wrap=\"hard\" "
        "id=\"{0}_AREA\" name=\"{0}_AREA\" rows=\"12\" cols=\"39\" maxlength=\"1000\" {8}>\n{9}"
        "</TEXTAREA>\n</DIV>\n</TD>\n</TR>\n\n",
        name, colour, text(lang::ListEditorLines), text(lang::ListEditorTidy),
        text(lang::ListEditorTip), text(lang::ListEditorLink), text(lang::ListEditorAfterLink),
        HtmlEscape(listName), Keys, platform::Join(shown, "\n"));
    colourFlag = !colourFlag;
    return S_OK;
}

HRESULT WocGroup::RenderCustomizeRow(std::string& out, bool& colourFlag) const
{
    if (OwnCustomizable())
        TRY(WocFormField::RenderCustomizeRow(out, colourFlag));
    for (const auto& child : children)
        TRY(child->RenderCustomizeRow(out, colourFlag));
    return S_OK;
}

HRESULT WocGroup::RenderDisketteRow(std::string& out, bool& colourFlag) const
{
    if (OwnCustomizable())
        TRY(WocFormField::RenderDisketteRow(out, colourFlag));
    for (const auto& child : children)
        TRY(child->RenderDisketteRow(out, colourFlag));
    return S_OK;
}

void WocFormField::AppendCustomizerArrays(CustomizerLists& lists) const
{
    constexpr std::string_view dne = "__DNE__";
    lists.Append(
        name, visibleCustom ? Bool(visible) : dne, requiredCustom ? Bool(required) : dne,
        blankCustom ? Bool(blank) : dne, valueCustom ? ScriptEscape(value) : dne,
        titleCustom ? ScriptEscape(title) : dne, visibleCustom ? Bool(defaultVisible) : dne,
        requiredCustom ? Bool(defaultRequired) : dne, blankCustom ? Bool(defaultBlank) : dne,
        valueCustom ? ScriptEscape(defaultValue) : dne,
        titleCustom ? ScriptEscape(defaultTitle) : dne);
}

void WocGroup::AppendCustomizerArrays(CustomizerLists& lists) const
{
    if (OwnCustomizable())
        WocFormField::AppendCustomizerArrays(lists);
    for (const auto& child : children) {
        if (child->IsCustomizable())
            child->AppendCustomizerArrays(lists);
    }
}

void WocFormField::AppendListEditorData(ListEditorData& data) const
{
    AppendQuoted(data.areas, "__DNE__");
}

void WocDropListField::AppendListEditorData(ListEditorData& data) const
{
    if (OwnsEditableList()) {
        AppendQuoted(data.editableLists, name);
        std::vector<std::string> lines;
        for (const std::string& option : defaultOptions) {
            if (option != "--")
                lines.push_back(ScriptEscape(option));
        }
        data.defaults +=
            fmt::format("var var{}_AREA_DEFS = '{}';\n", name, platform::Join(lines, "\\n"));
    }
    AppendQuoted(data.areas, optionsCustom == 1 ? listOwner + "_AREA" : std::string("__DNE__"));
}

void WocGroup::AppendListEditorData(ListEditorData& data) const
{
    if (OwnCustomizable())
        AppendQuoted(data.areas, "__DNE__");
    for (const auto& child : children) {
        if (child->IsCustomizable())
            child->AppendListEditorData(data);
    }
}

} // namespace orderforms
