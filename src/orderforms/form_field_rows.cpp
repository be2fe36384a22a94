// The rows of the order form: each field kind's inputs under its title.
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/form_fields.h"

#include <fmt/format.h>

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

namespace {

std::string titleCellColor = "cccccc";

} // namespace

void SetTitleCellColor(std::string colour)
{
    titleCellColor = std::move(colour);
}

const std::string& TitleCellColor()
{
    return titleCellColor;
}

namespace {

// A row of the order form: the field's cells, in a row that its scripts find by the field's name.
void AppendRow(std::string& out, const std::string& name, std::string_view cells)
{
    out += fmt::format("\n<TR id=\"{}_TR\">\n{}</TR>\n\n", name, cells);
}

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
                       required ? "bold" : "normal", escaped.empty() ? "&nbsp;" : escaped);
}

HRESULT WocTextField::RenderFormRow(std::string& out) const
{
    if (!visible)
        return S_OK;
    AppendTitledRow(out, fmt::format("<INPUT type=\"text\" name=\"{0}_VAL\" id=\"{0}_VAL\" "
                                     "size=\"{1}\" maxlength=\"{2}\" value=\"{3}\" {4}>",
                                     name, size, maxLength, HtmlEscape(value), InputHandlers));
    return S_OK;
}

HRESULT WocTextAreaField::RenderFormRow(std::string& out) const
{
    if (!visible)
        return S_OK;
    AppendTitledRow(out, fmt::format("<TEXTAREA rows=\"{0}\" id=\"{1}_VAL\" name=\"{1}_VAL\" "
                                     "cols=\"{2}\" {3}>{4}</TEXTAREA>",
                                     rows, name, columns, InputHandlers, HtmlEscape(value)));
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
                             i ? "<BR>" : "", escaped, name, InputHandlers,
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
                       name, InputHandlers, list);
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
                       HtmlEscape(title), name, HtmlEscape(value), InputHandlers);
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
                titleCellColor, name, HtmlEscape(title), HtmlEscape(value), InputHandlers));
    } else if (boxType == 1) {
        AppendRow(
            out, name,
            fmt::format("<TD colspan=\"3\" valign=\"top\" bgcolor=\"#{0}\" align=\"left\">\n<INPUT "
                        "type=\"checkbox\" name=\"{1}_VAL\" id=\"{1}_VAL\" value=\"{2}\" "
                        "onchange=\"UPDATE_{1}()\" {3}>\n<SPAN ID = "
                        "\"{1}\"><NOBR>{4}:</NOBR></SPAN>\n</TD>\n",
                        titleCellColor, name, HtmlEscape(value), InputHandlers, HtmlEscape(title)));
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

} // namespace orderforms
