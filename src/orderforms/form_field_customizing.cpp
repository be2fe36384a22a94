// What the customizers let the shop change in a field: their rows, their script lists, and the
// values that they post back.
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/form_fields.h"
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

const char* Bool(int flag)
{
    return flag ? "true" : "false";
}

} // namespace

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
    const std::string colour = CustomizerRowColour(colourFlag);
    std::string boxes;
    const auto label = [](const uistrings::Text<0>& text) {
        return HtmlEscape(LanguageText(text.number));
    };
    if (field.requiredCustom && !diskette)
        boxes += fmt::format("<DIV id=\"{0}_REQ_CB\"><INPUT type=\"checkbox\" id=\"{0}_REQ\" "
                             "name=\"{0}_REQ\" onclick=\"UpdateRequiredStyle('{0}')\" {1}>{2}"
                             "</DIV>\n",
                             field.name, InputHandlers, label(lang::Required));
    if (field.visibleCustom && !diskette)
        boxes += fmt::format("<DIV id=\"{0}_VIS_CB\"><INPUT type=\"checkbox\" id=\"{0}_VIS\" "
                             "name=\"{0}_VIS\" onclick=\"UpdateVisibleStyle('{0}')\" {1}>{2}"
                             "</DIV>\n",
                             field.name, InputHandlers, label(lang::Visible));
    if (field.blankCustom)
        boxes += fmt::format("<INPUT type=\"checkbox\" id=\"{0}_BLK\" name=\"{0}_BLK\" "
                             "onchange=\"ClearDefaultValue('{0}')\" {1}>{2}\n",
                             field.name, InputHandlers, label(lang::AlwaysBlank));
    std::string editor, attributes, pointer;
    if (field.titleCustom && !diskette) {
        editor = fmt::format("<DIV id=\"{0}_TTL_DIV\" style=\"position:absolute; "
                             "visibility:hidden\"><INPUT id=\"{0}_TTL_VAL\" name=\"{0}_TTL_VAL\" "
                             "type=\"text\" size=\"50\" maxlength=\"50\" onkeydown=\"KeyDone()\" "
                             "onblur=\"BlurDone()\" onfocus=\"OnFocus()\"></DIV>",
                             field.name);
        attributes = "onclick=\"EditRow()\" onmouseover=\"LightRow()\" "
                     "onmouseout=\"UnLightRow()\" onkeydown=\"OnKeyEdit()\" tabindex=\"0\"";
        pointer = "; cursor:pointer";
    }
    out += fmt::format(
        "<TR>\n<TD rowspan=\"2\" bgcolor=\"#{0}\" valign=\"top\" align=\"left\" width=\"150\" "
        "height=\"50\">\n{1}</TD>\n<TD valign=\"top\" bgcolor=\"#{0}\" align=\"left\" "
        "height=\"25\">\n<DIV id=\"{2}_TTL\" name=\"{2}_TTL\" style=\"font-weight:{3}{8}\" "
        "{4}>{5}</DIV>\n{6}</TD>\n</TR>\n{7}",
        colour, boxes, field.name, field.required ? "bold" : "normal", attributes,
        HtmlEscape(field.title), editor, field.DefaultValueRow(colour, size, maxLength), pointer);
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
    const std::string colour = CustomizerRowColour(colourFlag);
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
        HtmlEscape(listName), InputHandlers, platform::Join(shown, "\n"));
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
