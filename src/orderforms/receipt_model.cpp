// The receipt layout of the order form: its sections, their rows and the fields of each row.
#include "orderforms/receipt_model.h"

#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/language.h"

#include <fmt/format.h>

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

namespace {

// The entry of a receipt field, row or section; its VAL and DEF children hold the attributes.
std::string EntryPath(std::string_view name)
{
    return fmt::format("/ROOT/RECEIPT_FLDS/{}", name);
}

} // namespace

HRESULT WocReceiptField::Write(FormXml& xml, bool withDefaults) const
{
    TRY(xml.WriteValueAndDefaults(EntryPath(name), withDefaults, [&] {
        xml.WriteText("TTL", title);
        xml.WriteWord("TTLW", titleWidth);
        xml.WriteWord("DATAW", dataWidth);
        xml.WriteInt("ALGNR", spacer);
        xml.WriteInt("VIS", visible);
    }));
    return S_OK;
}

HRESULT WocReceiptField::Read(FormXml& xml)
{
    const std::string val = EntryPath(name) + "/VAL";
    const std::string def = EntryPath(name) + "/DEF";
    TRY(xml.ReadText(val, "TTL", title));
    TRY(xml.ReadWord(val, "TTLW", titleWidth));
    TRY(xml.ReadWord(val, "DATAW", dataWidth));
    TRY(xml.ReadInt(val, "ALGNR", spacer));
    TRY(xml.ReadInt(val, "VIS", visible));
    // Stored files rely on the defaults copy's widths being the ones in effect.
    TRY(xml.ReadWord(def, "TTLW", titleWidth));
    TRY(xml.ReadWord(def, "DATAW", dataWidth));
    return S_OK;
}

void WocReceiptField::ApplyCustomization(const PostedValues& posted)
{
    if (const auto* on = FindPosted(posted, name + "_VIS")) {
        visible = *on == "ON";
    } else if (name == "DEL_ADD" || name == "SPLIT_ADD" || name == "BILL_ADD") {
        // The address follows its lines; when the page posted none of them it stays as it is.
        bool anyPosted = false;
        bool shown = false;
        for (const char* line : {"_1_VIS", "_2_VIS", "_3_VIS", "_CITY_VIS", "_STATE_VIS",
                                 "_COUNTRY_VIS", "_PCODE_VIS"}) {
            const auto* on = FindPosted(posted, name + line);
            if (!on)
                break;
            anyPosted = true;
            if (*on == "ON") {
                shown = true;
                break;
            }
        }
        if (anyPosted)
            visible = shown;
    }
    if (const auto* text = FindPosted(posted, name + "_TTL_VAL"))
        title = *text;
}

std::string WocReceiptField::RenderReceiptCell(int visibleCount) const
{
    if (!visible)
        return {};
    std::string spacerCell;
    if (spacer)
        spacerCell = fmt::format("<TD colspan=\"2\" width=\"{}%\" align=\"right\" "
                                 "valign=\"middle\">&nbsp;</TD>",
                                 100 - titleWidth - dataWidth);
    const std::string valueElement = name == "EMAIL_ADD"
                                         ? fmt::format("<A id=\"{}_VAL\"></A>", name)
                                         : fmt::format("<SPAN id=\"{}_VAL\"></SPAN>", name);
    return fmt::format(
        "{0}<TD width=\"{1}%\" align=\"right\" bgcolor=\"#FFFFFF\" valign=\"middle\">\n<P "
        "align=\"right\"><FONT face=\"verdana, geneva\" size=\"1\">{2} :</FONT>\n</TD>\n<TD "
        "width=\"{3}%\" bgcolor=\"#EEEEDD\" {4}valign=\"middle\">\n<FONT face=\"verdana, geneva\" "
        "size=\"1\">{5}&nbsp;</FONT>\n</TD>\n",
        spacerCell, titleWidth, HtmlEscape(title), dataWidth,
        visibleCount == 1 && !spacer ? "colspan=\"5\" " : "", valueElement);
}

HRESULT WocReceiptSubGroup::Write(FormXml& xml, bool withDefaults) const
{
    std::vector<std::string> names;
    for (const WocReceiptField& field : fields)
        names.push_back(field.name);
    TRY(xml.WriteValueAndDefaults(EntryPath(name), withDefaults,
                                  [&] { xml.WriteChildren("SUB", "NAME", names); }));
    for (const WocReceiptField& field : fields)
        TRY(field.Write(xml, withDefaults));
    return S_OK;
}

HRESULT WocReceiptSubGroup::Read(FormXml& xml)
{
    fields.clear();
    for (const std::string& fieldName : xml.ChildValues(EntryPath(name) + "/VAL", "SUB", "NAME")) {
        fields.push_back({.name = fieldName});
        TRY(fields.back().Read(xml));
    }
    return S_OK;
}

bool WocReceiptSubGroup::IsVisible() const
{
    return std::ranges::any_of(fields, [](const WocReceiptField& field) { return field.visible; });
}

void WocReceiptSubGroup::ApplyCustomization(const PostedValues& posted)
{
    for (WocReceiptField& field : fields)
        field.ApplyCustomization(posted);
    int sum = 0, count = 0;
    for (const WocReceiptField& field : fields) {
        if (field.visible) {
            sum += field.titleWidth;
            ++count;
        }
    }
    if (count == 0)
        return;
    const int share = (100 - sum) / count;
    int remainder = (100 - sum) % count;
    for (WocReceiptField& field : fields) {
        if (!field.visible)
            continue;
        field.dataWidth = static_cast<std::uint16_t>(std::max(0, share + remainder));
        remainder = 0;
    }
}

std::string WocReceiptSubGroup::RenderReceiptRow() const
{
    const int count = static_cast<int>(
        std::ranges::count_if(fields, [](const WocReceiptField& field) { return field.visible; }));
    if (count == 0)
        return {};
    std::string cells;
    for (const WocReceiptField& field : fields)
        cells += field.RenderReceiptCell(count);
    return "<TR>\n" + cells + "</TR>\n\n";
}

HRESULT WocReceiptGroup::Write(FormXml& xml, bool withDefaults) const
{
    std::vector<std::string> names;
    for (const WocReceiptSubGroup& row : rows)
        names.push_back(row.name);
    TRY(xml.WriteValueAndDefaults(EntryPath(name), withDefaults, [&] {
        xml.WriteText("TTL", title);
        xml.WriteWord("IND", index);
        xml.WriteInt("SHOW", shown);
        xml.WriteInt("SHOWAL", showAlways);
        xml.WriteChildren("SUB", "NAME", names);
    }));
    for (const WocReceiptSubGroup& row : rows)
        TRY(row.Write(xml, withDefaults));
    return S_OK;
}

HRESULT WocReceiptGroup::Read(FormXml& xml)
{
    const std::string val = EntryPath(name) + "/VAL";
    const std::string def = EntryPath(name) + "/DEF";
    TRY(xml.ReadText(def, "TTL", defaultTitle));
    TRY(xml.ReadInt(def, "SHOW", defaultShown));
    TRY(xml.ReadText(val, "TTL", title));
    TRY(xml.ReadWord(val, "IND", index));
    TRY(xml.ReadInt(val, "SHOW", shown));
    TRY(xml.ReadInt(val, "SHOWAL", showAlways));
    rows.clear();
    for (const std::string& rowName : xml.ChildValues(val, "SUB", "NAME")) {
        rows.push_back({.name = rowName});
        // A row that reads only in part keeps what it read; stored files rely on it.
        if (const HRESULT result = rows.back().Read(xml); Failed(result))
            ORDERFORMS_TRACE(result);
    }
    return S_OK;
}

void WocReceiptGroup::ApplyCustomization(const PostedValues& posted)
{
    if (const auto* on = FindPosted(posted, name + "_VIS"))
        shown = *on == "ON";
    if (const auto* text = FindPosted(posted, name + "_TTL_VAL"))
        title = *text;
    for (WocReceiptSubGroup& row : rows)
        row.ApplyCustomization(posted);
}

bool WocReceiptGroup::TakesPart() const
{
    return showAlways || std::ranges::any_of(rows, &WocReceiptSubGroup::IsVisible);
}

HRESULT WocReceiptGroup::RenderReceiptSection(std::string& out) const
{
    if (!TakesPart())
        return S_OK;
    std::string rowsText;
    int span = 6;
    if (name == "DRAWING_GRP") {
        struct Heading {
            std::uint32_t text;
            int width;
            bool centred;
        };
        static constexpr Heading headings[] = {{132, 28, false}, {133, 10, true},  {134, 10, true},
                                               {135, 10, true},  {136, 10, false}, {137, 10, true},
                                               {304, 8, true},   {305, 8, true}};
        // The section's bar spans the number column and every heading.
        span = 1 + static_cast<int>(std::size(headings));
        rowsText = "<TR>\n<TD width=\"6%\" bgcolor=\"#dddddd\" align=\"center\"></TD>\n";
        for (const Heading& heading : headings) {
            std::string text;
            TRY(LoadStringResult(text, heading.text));
            rowsText += fmt::format("<TD width=\"{}%\" bgcolor=\"#dddddd\"{}><FONT "
                                    "size=\"1\">{}</FONT></TD>\n",
                                    heading.width, heading.centred ? " align=\"center\"" : "",
                                    HtmlEscape(text));
        }
        rowsText += "</TR>\n\n<SCRIPT>\ndocument.write(WriteDrawingsInfo());\n\n</SCRIPT>\n\n";
    } else {
        for (const WocReceiptSubGroup& row : rows)
            rowsText += row.RenderReceiptRow();
    }
    out +=
        fmt::format("<DIV ID=\"{0}\" style=\"display: block;\">\n<TABLE border=\"0\" "
                    "width=\"100%\" cellpadding=\"0\" cellspacing=\"1\">\n\n<TR>\n<TD "
                    "colspan=\"{1}\" bgcolor=\"#000000\" width=\"100%\" valign=\"top\">\n<B><FONT "
                    "color=\"#FFFFFF\" face=\"verdana\" size=\"2\">&nbsp;{2}</FONT></B>\n</TD>\n"
                    "</TR>\n\n{3}</TABLE>\n</DIV>\n\n",
                    name, span, HtmlEscape(title), rowsText);
    return S_OK;
}

std::string WocReceiptGroup::CustomizerRow(bool& colourFlag) const
{
    const std::string colour = CustomizerRowColour(colourFlag);
    colourFlag = !colourFlag;
    return fmt::format(
        "<TR>\n<TD rowspan=\"2\" bgcolor=\"#{0}\" valign=\"top\" align=\"left\" width=\"150\" "
        "height=\"50\">\n<DIV id=\"{1}_VIS_CB\"><INPUT type=\"checkbox\" id=\"{1}_VIS\" "
        "name=\"{1}_VIS\" onclick=\"UpdateVisibleStyle('{1}')\">{2}</DIV>\n</TD>\n<TD "
        "valign=\"top\" bgcolor=\"#{0}\" align=\"left\" height=\"25\">\n<DIV id=\"{1}_TTL\" "
        "style=\"font-weight:bold\">{3}</DIV>\n<input name=\"{1}_TTL_VAL\" id=\"{1}_TTL_VAL\" "
        "value=\"{3}\" type=\"hidden\">\n</TD>\n</TR>\n<TR>\n<TD valign=\"top\" bgcolor=\"#{0}\" "
        "align=\"left\" height=\"25\">\n</TD>\n</TR>\n\n",
        colour, name, HtmlEscape(LanguageText(289)), HtmlEscape(title));
}

} // namespace orderforms
