// The order form that the customer fills in, and its two previews.
#include "orderforms/context.h"
#include "orderforms/data_file.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/form_model.h"
#include "orderforms/language.h"
#include "orderforms/page_scripts.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <map>

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

namespace {

void GatherLists(const WocFormField& field, int groupRequired, FormLists& lists)
{
    if (const auto* children = field.Children()) {
        for (const auto& child : *children)
            GatherLists(*child, field.required, lists);
        return;
    }
    if (!field.IsValueField())
        return;
    const int required = groupRequired >= 0 ? groupRequired : field.required;
    AppendQuoted(lists.full, field.name);
    AppendQuoted(lists.defaults, ScriptEscape(field.value));
    if (!field.visible)
        return;
    AppendQuoted(lists.visible, field.name);
    if (field.blank)
        AppendQuoted(lists.blank, field.name);
    if (required)
        AppendQuoted(lists.required, field.name);
    if (field.kind == FieldKind::TextArea)
        AppendItem(lists.textAreaLengths,
                   std::to_string(static_cast<const WocTextAreaField&>(field).maxLength));
}

const WocFormField* FindField(const std::vector<WocFormField*>& fields, std::string_view name)
{
    for (const WocFormField* field : fields) {
        if (field->name == name)
            return field;
        if (const auto* children = field->Children()) {
            for (const auto& child : *children) {
                if (child->name == name)
                    return child.get();
            }
        }
    }
    return nullptr;
}

// Unticking a heading box clears its visible sub-fields; data in a sub-field ticks the box.
std::string HeaderBoxScript(const std::vector<WocFormField*>& fields, std::string& hookUps,
                            std::string& startUps)
{
    std::string script, checked;
    for (const WocFormField* field : fields) {
        const auto* box = dynamic_cast<const WocCheckBoxField*>(field);
        if (!box || !box->visible || box->subFields.empty())
            continue;
        std::string update, onSub;
        for (const std::string& subName : box->subFields) {
            const WocFormField* sub = FindField(fields, subName);
            if (!sub || !sub->visible)
                continue;
            update += sub->kind == FieldKind::CheckBox
                          ? fmt::format("   Field('{}_VAL').checked = false;\n", subName)
                          : fmt::format("   Field('{}_VAL').value = '';\n", subName);
            onSub += fmt::format("      if (HasData(Field('{0}_VAL')))\n      {{\n         "
                                 "Field('{1}_VAL').checked = true;\n         return;\n      }}\n",
                                 subName, box->name);
            hookUps += fmt::format("   WatchField('{}_VAL', ONSUBFIELD_{});\n", subName, box->name);
            checked += fmt::format("   if (strSubField == '{0}')\n   {{\n      return "
                                   "Field('{1}_VAL').checked;\n   }}\n",
                                   subName, box->name);
        }
        startUps += fmt::format("   ONSUBFIELD_{}();\n", box->name);
        script += fmt::format("function UPDATE_{0}()\n{{\n   if ((g_bInitDone == false) || "
                              "(Field('{0}_VAL').checked == true))\n   {{\n      return;\n   "
                              "}}\n{1}}}\n\n",
                              box->name, update);
        script += fmt::format("function ONSUBFIELD_{0}()\n{{\n   if (g_bInitDone)\n   {{\n{1}   "
                              "}}\n}}\n\n",
                              box->name, onSub);
    }
    script += fmt::format(
        "function IsHeaderCbChecked(strSubField)\n{{\n{}\n   return true;\n}}\n\n", checked);
    return script;
}

} // namespace

HRESULT WODefaults::WriteOrderFormPage(bool preview, bool diskette)
{
    const ColorScheme& scheme = colors_.Scheme();
    SetTitleCellColor(std::string(scheme.colours[4]));
    const std::string target = workingDirectory_ + (!preview   ? "ORDERRECEIPT.HTML"
                                                    : diskette ? "ORDERFORMDCUSTDONE.HTML"
                                                               : "ORDERFORMCUSTDONE.HTML");
    const std::string_view file = !preview   ? "ORDERFORM.HTML"
                                  : diskette ? "DCPREV.HTML"
                                             : "PREVIEW.HTML";

    std::map<std::uint32_t, std::string> texts;
    for (const auto& [first, last] : {std::pair{103u, 126u}, std::pair{313u, 314u}}) {
        for (std::uint32_t number = first; number <= last; ++number)
            TRY(LoadStringResult(texts[number], number));
    }
    const auto text = [&](std::uint32_t number) -> const std::string& { return texts.at(number); };
    const std::vector<WocFormField*> fields = CurrentFields();
    FormLists lists;
    for (const WocFormField* field : fields)
        GatherLists(*field, -1, lists);
    std::string months;
    for (std::uint32_t number = 103; number <= 114; ++number)
        AppendQuoted(months, ScriptEscape(text(number)));

    std::string page = PageStart("Work Order") + "<SCRIPT>\n\n";
    page += fmt::format(
        "var g_astrFieldList = [{}];\nvar g_astrFullFieldList = [{}];\nvar g_astrBlankFieldList "
        "= [{}];\nvar g_astrValueList = [$$WORK_ORDER_DATA$$];\nvar g_astrDefValList = [{}]\nvar "
        "g_bHasBeenEdited = $$HAS_BEEN_EDITED$$;\nvar g_astrReqList = [{}];\nvar g_strTextTooBig "
        "= '';\nvar g_strEmptyFields = '';\nvar g_bInitDone = false;\nvar g_dateToday = new "
        "Date();\nvar g_astrMonths = [{}];\nvar g_anTextAreaLengths = [{}];\nvar g_oCurrentItem = "
        "null;\nvar g_nTabCount;\n\n\n",
        lists.visible, lists.full, lists.blank, lists.defaults, lists.required, months,
        lists.textAreaLengths);
    page += "document.oncontextmenu = function () { return false; };\n"
            "document.addEventListener('DOMContentLoaded', Init);\n\n";
    page += scripts::PostForm;
    page += scripts::FormHelpers;
    page += fmt::format(
        R"JS(
// The heading of the section that a field's row lies in, such as "Billing address": the titles
// of an address's lines are those of the other addresses' lines too. A row of a field has an id;
// the first row above the field's rows without one is the heading, or a divider.
function SectionOf(oRow)
{{
   var oAbove = oRow ? oRow.previousElementSibling : null;
   while (oAbove && oAbove.id)
      oAbove = oAbove.previousElementSibling;
   if (!oAbove || oAbove.cells.length != 1 || oAbove.cells[0].colSpan != 3 ||
       oAbove.querySelector('input, select, textarea, hr'))
      return '';
   return oAbove.textContent.trim();
}}

function FieldTitle(strRowId)
{{
   var oTitle = document.getElementById(strRowId.substring(0, strRowId.length - 3));
   var strTitle = oTitle ? oTitle.innerText : '';
   var strSection = SectionOf(document.getElementById(strRowId));
   return strSection ? strSection + ': ' + strTitle : strTitle;
}}

function AddTooBigField(strRowId, nMax)
{{
   g_strTextTooBig += '- {0} ' + nMax + ' {1}:\n          ' + FieldTitle(strRowId) + '\n';
}}

function AddEmptyField(strRowId)
{{
   if (!strRowId)
      return;
   var strTitle = FieldTitle(strRowId);
   if (!g_strEmptyFields.endsWith(strTitle))
      g_strEmptyFields += '\n          ' + strTitle;
}}

// A text field holds as many characters as its column in the accounting database: a note under
// it says so once the text reaches that length, since it takes no more.
function ShowLengthLimits()
{{
   for (const oInput of document.querySelectorAll('input[type=text]')) {{
      if (oInput.maxLength <= 0)
         continue;
      const strLimit = '{2} ' + oInput.maxLength + ' {3}';
      const oNote = document.createElement('SPAN');
      oNote.id = oInput.id.replace(/_VAL$/, '_LIMIT');
      oNote.textContent = strLimit;
      oNote.style.fontSize = 'smaller';
      oInput.title = strLimit;
      oInput.after(oNote);
      const Update = () => {{
         oNote.style.display = oInput.value.length >= oInput.maxLength ? 'block' : 'none';
      }};
      oInput.addEventListener('input', Update);
      Update();
   }}
}}

function CloseMe()
{{
   window.location.href = 'YZOORDERFORMCLOSE.HTML';
}}

function SaveMe()
{{
   window.location.href = 'yzo:{4}';
}}
)JS",
        ScriptEscape(text(115)), ScriptEscape(text(116)), ScriptEscape(text(313)),
        ScriptEscape(text(314)), ScriptEscape(target));
    page += scripts::HtmlEncode;
    std::string hookUps, startUps;
    page += HeaderBoxScript(fields, hookUps, startUps);
    page += fmt::format(R"JS(
function Verify(oForm)
{{
   g_strEmptyFields = '';
   g_strTextTooBig = '';
   var oFirstBad = null;
   var nReq = 0, nArea = 0;
   for (var i = 0; i < oForm.elements.length; i++) {{
      var oElement = oForm.elements[i];
      var oRow = oElement.parentNode ? oElement.parentNode.parentNode : null;
      var strRowId = oRow && oRow.id ? oRow.id : '';
      var bRequired = false;
      var strName = oElement.id ? oElement.id.substring(0, oElement.id.length - 4) : '';
      if (nReq < g_astrReqList.length && strName == g_astrReqList[nReq]) {{
         bRequired = IsHeaderCbChecked(g_astrReqList[nReq]);
         nReq++;
      }}
      if (oElement.type == 'select-one') {{
         if (bRequired && (oElement.value == '--' || IsBlank(oElement.value))) {{
            oFirstBad = oFirstBad || oElement;
            AddEmptyField(strRowId);
            continue;
         }}
         if (oElement.options.length && oElement.options[0].value == '--')
            oElement.options[0].value = '';
      }} else if (oElement.type == 'text' || oElement.type == 'textarea') {{
         if (bRequired && !/\S/.test(oElement.value)) {{
            oFirstBad = oFirstBad || oElement;
            AddEmptyField(strRowId);
            if (oElement.type == 'textarea')
               nArea++;
            continue;
         }}
         if (oElement.type == 'textarea') {{
            if (oElement.value.length > g_anTextAreaLengths[nArea]) {{
               oFirstBad = oFirstBad || oElement;
               AddTooBigField(strRowId, g_anTextAreaLengths[nArea]);
            }}
            nArea++;
         }}
      }}
   }}
   if (g_strEmptyFields == '' && g_strTextTooBig == '') {{
      for (var j = 0; j < oForm.elements.length; j++) {{
         var oBox = oForm.elements[j];
         if (oBox.type == 'checkbox') {{
            oBox.value = oBox.checked ? '{0}' : '{1}';
            oBox.checked = true;
         }}
      }}
      return PostForm(oForm);
   }}
   var strLine = '______________________________________________________';
   var strMessage = strLine + '\n\n{2}\n{3}\n' + strLine + '\n\n';
   if (g_strEmptyFields != '')
      strMessage += '- {4}:' + g_strEmptyFields + '\n';
   strMessage += g_strTextTooBig;
   window.alert(strMessage);
   if (oFirstBad)
      oFirstBad.focus();
   return false;
}}

function Init()
{{
{5}   var nBlank = 0;
   for (var i = 0; i < g_astrFieldList.length; i++) {{
      var strName = g_astrFieldList[i];
      if (!g_bHasBeenEdited && nBlank < g_astrBlankFieldList.length &&
          g_astrBlankFieldList[nBlank] == strName) {{
         nBlank++;
         continue;
      }}
      var k = g_astrFullFieldList.indexOf(strName);
      var strValue = g_astrValueList[k];
      var aoElements = document.getElementsByName(strName + '_VAL');
      if (!aoElements.length)
         continue;
      var oElement = aoElements[0];
      if (!g_bHasBeenEdited) {{
         if (!SetUnEditedValue(strName))
            continue;
         if (oElement.type == 'select-one' && g_astrDefValList[k] == '')
            strValue = '--';
         else if (g_astrDefValList[k] != '')
            strValue = g_astrDefValList[k];
      }} else if (oElement.type == 'select-one' && strValue == '') {{
         strValue = '--';
      }}
      if (strValue === undefined)
         continue;
      if (oElement.type == 'radio') {{
         for (var r = 0; r < aoElements.length; r++)
            aoElements[r].checked = aoElements[r].value == strValue;
      }} else if (oElement.type == 'checkbox') {{
         oElement.checked = strValue != '{1}' && strValue != '';
      }} else {{
         oElement.value = strValue;
      }}
   }}
   var oYear = Field('DUE_YEAR_VAL'), oMonth = Field('DUE_MONTH_VAL'), oDay = Field('DUE_DAY_VAL');
   if (oYear && oMonth && oDay && oYear.selectedIndex == 0) {{
      // Only a date in the current month can lie before today.
      if (oMonth.selectedIndex < g_dateToday.getMonth()) {{
         oMonth.selectedIndex = g_dateToday.getMonth();
         oDay.selectedIndex = g_dateToday.getDate() - 1;
      }} else if (oMonth.selectedIndex == g_dateToday.getMonth() &&
                 oDay.selectedIndex < g_dateToday.getDate() - 1) {{
         oDay.selectedIndex = g_dateToday.getDate() - 1;
      }}
   }}
   ShowLengthLimits();
   SetTabOrder();
   window.onfocus = OnFocusWindowTimeout;
   g_bInitDone = true;
{6}}}
)JS",
                        ScriptEscape(text(122)), ScriptEscape(text(123)), ScriptEscape(text(124)),
                        ScriptEscape(text(125)), ScriptEscape(text(126)), hookUps, startUps);
    page += scripts::Focus;
    page += scripts::TabOrder;
    page += "</SCRIPT>\n</HEAD>\n\n";
    page += fmt::format(
        "<BODY style=\"font-family: Arial\" bgcolor=\"#{0}\" onkeydown=\"OnBodyKeyDown(event)\">\n"
        "<FORM method=\"POST\" action=\"yzo:{1}\" onSubmit=\"return Verify(this)\">\n<CENTER>\n"
        "<TABLE border=\"0\" cellpadding=\"1\">\n<TR>\n<TD bgcolor=\"#{2}\">\n\n<TABLE "
        "border=\"0\" cellpadding=\"10\">\n<TR>\n<TD bgcolor=\"#{3}\" align=\"left\" "
        "width=\"500\" valign=\"middle\">\n<TABLE width=500 border=\"0\">\n<TR>\n<TD><FONT "
        "face=\"garamond, times\" color=\"#{4}\"><B>{5} $$JOB_DESTINATION$$</B></FONT></TD>\n",
        scheme.colours[2], HtmlEscape(target), scheme.colours[0], scheme.colours[1],
        scheme.colours[3], HtmlEscape(text(120)));
    std::string buttons;
    if (!preview) {
        buttons = fmt::format(
            "<TD colspan=\"3\" align=\"right\" valign=\"top\">\n<INPUT type=\"submit\" "
            "value=\"{0}\" name=\"Submit\" onkeydown=\"OnKeyDown(event)\" "
            "onfocus=\"OnFocus(event)\">\n<BUTTON type=\"button\" onclick=\"CloseMe()\" "
            "onkeydown=\"OnKeyDown(event)\" onfocus=\"OnFocus(event)\">{1}</BUTTON>\n</TD>\n",
            HtmlEscape(text(119)), HtmlEscape(text(121)));
    } else {
        const auto button = [](std::string_view action, std::string_view label) {
            return fmt::format("<TD align=\"right\" valign=\"top\" width=\"50\"><BUTTON "
                               "type=\"button\" onclick=\"{}\" onkeydown=\"OnKeyDown(event)\" "
                               "onfocus=\"OnFocus(event)\">{}</BUTTON></TD>\n",
                               action, label);
        };
        buttons = button("history.back()", " " + HtmlEscape(text(117))) +
                  button("SaveMe()", HtmlEscape(text(118))) +
                  button("CloseMe()", HtmlEscape(text(121)));
    }
    page += buttons;
    page += fmt::format("</TR>\n</TABLE>\n\n<TABLE border=\"0\" cellpadding=\"10\">\n\n<TR>\n<TD "
                        "bgcolor=\"#{}\" align=\"center\" width=\"500\" valign=\"middle\">\n<TABLE "
                        "border=\"0\" style=\"{}\" width=\"100%\" cellspacing=\"2\" "
                        "cellpadding=\"0\">\n\n",
                        scheme.colours[4], scheme.formStyle);
    for (const WocFormField* field : fields)
        TRY(field->RenderFormRow(page));
    page += "<TR>\n";
    if (!preview)
        page += "<TD>&nbsp;</TD>\n" + buttons;
    page += "</TR>\n\n</TABLE>\n</TD>\n</TR>\n</TABLE>\n</TD>\n</TR>\n</TABLE>\n</TD>\n</TR>\n"
            "</TABLE>\n</CENTER>\n</FORM>\n</BODY>\n</HTML>\n";
    return WritePage(file, page);
}

} // namespace orderforms
