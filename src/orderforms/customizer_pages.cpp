// The two pages on which the print shop adapts the order form: the form customizer, and the
// diskette customizer for the copy that a customer takes home.
#include "orderforms/data_file.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/form_model.h"
#include "orderforms/language.h"
#include "orderforms/page_scripts.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace orderforms {

using namespace platform::results;
using platform::Failed;

namespace {

std::string Html(std::uint32_t number)
{
    return HtmlEscape(LanguageText(number));
}

std::string Script(std::uint32_t number)
{
    return ScriptEscape(LanguageText(number));
}

// The opening of a customizer's body: its heading, and the form that posts to its preview.
std::string CustomizerBody(std::uint32_t heading, const std::string& preview)
{
    return fmt::format(
        "<BODY onload=\"Init()\" style=\"font-size: 8pt; color:#000000; font-family: verdana, "
        "helvetica\" onkeydown=\"OnBodyKeyDown(event)\">\n\n<P style=\"font-size:14pt;\">{}.</P>"
        "\n\n<FORM method=\"POST\" action=\"yzo:{}\" onsubmit=\"return WriteOutput(this)\">\n\n",
        Html(heading), HtmlEscape(preview));
}

// Shared by both customizers: the values of the lists go into the boxes and inputs.
constexpr std::string_view SetValuesScript = R"JS(
function Field(strName)
{
   return document.getElementById(strName) || document.getElementsByName(strName)[0] || null;
}

function SetValues(astrReq, astrVis, astrBlank, astrTitle, astrValue)
{
   for (var i = 0; i < g_astrFieldList.length; i++) {
      var strItem = g_astrFieldList[i];
      var o;
      if (astrReq && astrReq[i] != g_strDoNotEval && (o = Field(strItem + '_REQ')))
         o.checked = astrReq[i] == 'true';
      if (astrVis && astrVis[i] != g_strDoNotEval && (o = Field(strItem + '_VIS')))
         o.checked = astrVis[i] == 'true';
      if (astrBlank[i] != g_strDoNotEval && (o = Field(strItem + '_BLK')))
         o.checked = astrBlank[i] == 'true';
      if (astrTitle[i] != g_strDoNotEval && (o = Field(strItem + '_TTL'))) {
         o.textContent = astrTitle[i];
         var oEditor = Field(strItem + '_TTL_VAL');
         if (oEditor)
            oEditor.value = astrTitle[i];
      }
      if (astrValue[i] != g_strDoNotEval && (o = Field(strItem + '_DVAL')))
         o.value = astrValue[i];
   }
}

function ClearDefaultValue(strItem)
{
   var oBlank = Field(strItem + '_BLK'), oValue = Field(strItem + '_DVAL');
   if (!g_bDontHandleChange && oBlank && oBlank.checked && oValue)
      oValue.value = '';
}

function ClearAlwaysBlank(strItem, event)
{
   event = event || window.event;
   if (event && event.key == 'Tab') {
      OnKeyDown(event);
      return;
   }
   var k = g_astrFieldList.indexOf(strItem);
   var oBlank = Field(strItem + '_BLK');
   if (!g_bDontHandleChange && oBlank && g_astrBlankList[k] != g_strDoNotEval)
      oBlank.checked = false;
}

function MarkBoxes(oForm)
{
   for (var i = 0; i < oForm.elements.length; i++) {
      var oBox = oForm.elements[i];
      if (oBox.type == 'checkbox') {
         oBox.value = oBox.checked ? 'ON' : 'OFF';
         oBox.checked = true;
      }
   }
}
)JS";

constexpr std::string_view FormCustomizerScript = R"JS(
function UpdateRequiredStyle(strItem)
{
   if (g_bDontHandleChange)
      return;
   var oReq = Field(strItem + '_REQ'), oTitle = Field(strItem + '_TTL');
   if (!oReq || !oTitle)
      return;
   oTitle.style.fontWeight = oReq.checked ? 'bold' : 'normal';
   if (oReq.checked) {
      var oVis = Field(strItem + '_VIS');
      if (oVis)
         oVis.checked = true;
      oTitle.style.color = '#000000';
      var oValue = Field(strItem + '_DVAL'), oLabel = Field(strItem + '_DEF');
      if (oValue)
         oValue.disabled = false;
      if (oLabel)
         oLabel.style.color = '#000000';
   }
}

function UpdateVisibleStyle(strItem)
{
   if (g_bDontHandleChange)
      return;
   var oVis = Field(strItem + '_VIS');
   if (!oVis)
      return;
   var strColor = oVis.checked ? '#000000' : '#cccccc';
   var oReq = Field(strItem + '_REQ'), oTitle = Field(strItem + '_TTL');
   var oValue = Field(strItem + '_DVAL'), oLabel = Field(strItem + '_DEF');
   if (!oVis.checked) {
      if (oReq)
         oReq.checked = false;
      if (oTitle)
         oTitle.style.fontWeight = 'normal';
      if (oValue)
         oValue.value = '';
   }
   if (oValue)
      oValue.disabled = !oVis.checked;
   if (oLabel)
      oLabel.style.color = strColor;
   if (oTitle)
      oTitle.style.color = strColor;
}

function FormatCustListBox(strArea)
{
   var oArea = Field(strArea);
   if (!oArea)
      return;
   var astrLines = oArea.value.replace(/\r\n|\r/g, '\n').split('\n');
   var astrKept = [];
   for (var i = 0; i < astrLines.length; i++)
      if (astrLines[i] != '' || (astrKept.length && astrKept[astrKept.length - 1] != ''))
         astrKept.push(astrLines[i]);
   while (astrKept.length && astrKept[astrKept.length - 1] == '')
      astrKept.pop();
   oArea.value = astrKept.join('\n');
   oArea.rows = Math.min(Math.max(astrKept.length, 1), 50);
}

function EditRow(event)
{
   var oTitle = (event || window.event).currentTarget;
   var oEditor = Field(oTitle.id + '_DIV');
   var oInput = Field(oTitle.id + '_VAL');
   if (!oEditor || !oInput)
      return;
   oEditor.style.visibility = 'visible';
   oEditor.style.zIndex = 2;
   oInput.value = oTitle.textContent;
   oInput.focus();
   oInput.select();
}

// The rows call these without arguments, as handlers of their own events.
function EventOf(event)
{
   return event || window.event;
}

// A key that the title or its editor has used goes no further: on the page, Enter would submit.
function UseKey(event)
{
   event.preventDefault();
   event.stopPropagation();
}

function OnKeyEdit(event)
{
   event = EventOf(event);
   if (event.key == 'Enter') {
      EditRow(event);
      UseKey(event);
   }
}

function LightRow(event)
{
   var o = EventOf(event).currentTarget;
   o.dataset.bg = o.style.backgroundColor;
   o.dataset.fg = o.style.color;
   o.style.backgroundColor = '#4682B4';
   o.style.color = '#ffffff';
}

function UnLightRow(event)
{
   var o = EventOf(event).currentTarget;
   o.style.backgroundColor = o.dataset.bg || '';
   o.style.color = o.dataset.fg || '';
}

function BlurDone(event)
{
   var oInput = (event || window.event).target;
   var strId = oInput.id.substring(0, oInput.id.length - 4);
   if (oInput.value == '')
      oInput.value = '          ';
   var oTitle = Field(strId);
   if (oTitle) {
      oTitle.innerHTML = HtmlEncode(oInput.value);
      g_oCurrentItem = oTitle;
   }
   Field(strId + '_DIV').style.visibility = 'hidden';
   return oTitle;
}

function KeyDone(event)
{
   event = EventOf(event);
   if (event.key == 'Enter') {
      var oTitle = BlurDone(event);
      UseKey(event);
      if (oTitle)
         oTitle.focus();
   } else {
      OnKeyDown(event);
   }
}

// Each title comes just before its editor, so that it can be reached and edited from the keys.
function SetTabOrder()
{
   g_nTabCount = 0;
   var elements = document.forms[0] ? document.forms[0].elements : [];
   for (var i = 0; i < elements.length; i++) {
      var strId = elements[i].id;
      var oTitle = /_TTL_VAL$/.test(strId) ? Field(strId.slice(0, -4)) : null;
      if (oTitle)
         oTitle.tabIndex = ++g_nTabCount;
      elements[i].tabIndex = ++g_nTabCount;
   }
}

function UpdatePlovi()
{
   Field('PLOVI_NAME').textContent = Field('PLOVI_NAME_INPUT').value;
   Field('PLOVI_ADD').textContent = Field('PLOVI_ADD_INPUT').value;
   Field('PLOVI_CITYSTATE').textContent = Field('PLOVI_CITYSTATE_INPUT').value;
   Field('PLOVI_PHN').textContent = Field('PLOVI_PHN_INPUT').value;
   Field('PLOVI_CONTACT').textContent = Field('PLOVI_CONTACT_INPUT').value;
}

function UpdatePicWidth()
{
   Field('PLOVI_PIC').width = parseInt(Field('PLOVI_LOGOWTH_INPUT').value) || 0;
}

function UpdatePicHeight()
{
   Field('PLOVI_PIC').height = parseInt(Field('PLOVI_LOGOHEIGHT_INPUT').value) || 0;
}

function SetPicWidth(nSet, nOffset)
{
   Field('PLOVI_LOGOWTH_INPUT').value = nSet ? nSet : Field('PLOVI_PIC').width + nOffset;
   UpdatePicWidth();
}

function SetPicHeight(nSet, nOffset)
{
   Field('PLOVI_LOGOHEIGHT_INPUT').value = nSet ? nSet : Field('PLOVI_PIC').height + nOffset;
   UpdatePicHeight();
}

function LogoAddress()
{
   var strPath = Field('PLOVI_LOGOBITMAP_INPUT').value;
   return 'file://' + encodeURI(strPath).replace(/#/g, '%23').replace(/\?/g, '%3F');
}

function UpdatePic()
{
   if (!g_bInitDone || !/\.gif$/i.test(Field('PLOVI_LOGOBITMAP_INPUT').value))
      return;
   Field('PLOVI_PIC').src = LogoAddress();
   Field('PLOVI_SET_ORIG_WIDTH').disabled = false;
   Field('PLOVI_SET_ORIG_HEIGHT').disabled = false;
}

function ChooseLogo()
{
   if (window.yzoHost)
      window.yzoHost.chooseLogo(function (strPath) {
         if (strPath) {
            Field('PLOVI_LOGOBITMAP_INPUT').value = strPath;
            UpdatePic();
         }
      });
}

// The chosen picture's natural size, read from a copy of it in the hidden span.
function NaturalSize(fnTake)
{
   if (Field('PLOVI_LOGOBITMAP_INPUT').value == '')
      return;
   var oPicture = new Image();
   oPicture.onload = function () { fnTake(oPicture.naturalWidth, oPicture.naturalHeight); };
   Field('NO_SHOW').replaceChildren(oPicture);
   oPicture.src = LogoAddress();
}

function SetOrigWidth()
{
   NaturalSize(function (nWidth) { SetPicWidth(nWidth, 0); });
}

function SetOrigHeight()
{
   NaturalSize(function (nWidth, nHeight) { SetPicHeight(nHeight, 0); });
}

function WriteOutput(oForm)
{
   g_bDontHandleChange = true;
   var strMisses = '', oFirst = null;
   for (var i = 0; i < g_astrCustDropListFields.length; i++)
      FormatCustListBox(g_astrCustDropListFields[i] + '_AREA');
   for (var j = 0; j < g_astrFieldList.length; j++) {
      var strArea = g_astrFieldDataList[j];
      var oValue = Field(g_astrFieldList[j] + '_DVAL');
      if (strArea == g_strDoNotEval || !oValue || oValue.value == '')
         continue;
      var oArea = Field(strArea);
      if (oArea && oArea.value.replace(/\r\n|\r/g, '\n').split('\n').indexOf(oValue.value) < 0) {
         var oTitle = Field(g_astrFieldList[j] + '_TTL');
         var oList = Field(strArea.replace('_AREA', '_LIST'));
         strMisses += '-  ' + g_strListBefore + ' "' + (oTitle ? oTitle.textContent : '') + '" ' +
                      g_strListAfter + ' "' + (oList ? oList.innerText.split('\n')[0] : '') + '".\n';
         oFirst = oFirst || oValue;
      }
   }
   var strLine = '______________________________________________________';
   if (strMisses != '') {
      window.alert(strLine + '\n\n' + g_strErrorHeading + '\n' + strLine + '\n\n' + strMisses);
      oFirst.focus();
      g_bDontHandleChange = false;
      return false;
   }
   var strLogo = Field('PLOVI_LOGOBITMAP_INPUT').value;
   if (strLogo != '' && !/\.gif$/i.test(strLogo)) {
      window.alert(g_strLogoMustBeGif);
      g_bDontHandleChange = false;
      return false;
   }
   MarkBoxes(oForm);
   return PostForm(oForm);
}
)JS";

} // namespace

HRESULT WODefaults::WriteFormCustomizerPage()
{
    CustomizerLists lists;
    ListEditorData editor;
    for (const WocFormField* field : CurrentFields()) {
        if (!field->IsCustomizable())
            continue;
        field->AppendCustomizerArrays(lists);
        field->AppendListEditorData(editor);
    }
    for (const WocReceiptGroup* section : CurrentSections()) {
        lists.Append(section->name, section->shown ? "true" : "false", "__DNE__", "__DNE__",
                     "__DNE__", ScriptEscape(section->title), "true", "__DNE__", "__DNE__",
                     "__DNE__", ScriptEscape(section->defaultTitle));
        AppendQuoted(editor.areas, "__DNE__");
    }
    const auto list = [](const std::string& text) { return "[" + text + "]"; };
    std::string page = PageStart("Work Order Customizer") + "<SCRIPT>\n\n";
    page += fmt::format(
        "var g_bDontHandleChange = false;\nvar g_strDoNotEval = '__DNE__';\nvar "
        "g_astrFieldList = {};\nvar g_astrFieldDataList = {};\nvar g_astrVisList = {};\nvar "
        "g_astrReqList = {};\nvar g_astrTitleList = {};\nvar g_astrValueList = {};\nvar "
        "g_astrBlankList = {};\nvar g_astrVisDefs = {};\nvar g_astrReqDefs = {};\nvar "
        "g_astrTitleDefs = {};\nvar g_astrValDefs = {};\nvar g_astrBlankDefs = {};\nvar "
        "g_astrCustDropListFields = [{}];\nvar g_oCurrentItem = null;\nvar g_bInitDone = "
        "false;\nvar g_nTabCount;\n{}",
        list(lists.names), list(editor.areas), list(lists.visible), list(lists.required),
        list(lists.title), list(lists.defaultValue), list(lists.blank), list(lists.visibleDefaults),
        list(lists.requiredDefaults), list(lists.titleDefaults), list(lists.valueDefaults),
        list(lists.blankDefaults), editor.editableLists, editor.defaults);
    page += fmt::format("var g_strListBefore = '{}';\nvar g_strListAfter = '{}';\nvar "
                        "g_strErrorHeading = '{}\\n{}';\nvar g_strLogoMustBeGif = '{}';\n",
                        Script(139), Script(140), Script(124), Script(125), Script(312));
    const WocPloviInfo::Values& shop = shop_.current;
    const WocPloviInfo::Values& defaults = shop_.defaults;
    const auto logoOf = [&](const std::string& logo) {
        return ScriptEscape(FileAddress(workingDirectory_, logo));
    };
    const auto shopScript = [&](const WocPloviInfo::Values& values, int scheme) {
        return fmt::format(
            "   Field('COLOR_FONT{}').checked = true;\n   Field('PLOVI_NAME_INPUT').value = '{}';\n"
            "   Field('PLOVI_ADD_INPUT').value = '{}';\n   Field('PLOVI_CITYSTATE_INPUT').value = "
            "'{}';\n   Field('PLOVI_PHN_INPUT').value = '{}';\n   Field('PLOVI_CONTACT_INPUT')."
            "value = '{}';\n   Field('PLOVI_LOGOBITMAP_INPUT').value = '';\n   Field('PLOVI_PIC')."
            "src = '{}';\n   Field('PLOVI_LOGOWTH_INPUT').value = '{}';\n   "
            "Field('PLOVI_LOGOHEIGHT_INPUT').value = '{}';\n   "
            "Field('PLOVI_SET_ORIG_WIDTH').disabled = true;\n   "
            "Field('PLOVI_SET_ORIG_HEIGHT').disabled = true;\n   UpdatePicWidth();\n   "
            "UpdatePicHeight();\n   UpdatePlovi();\n",
            scheme, ScriptEscape(values.name), ScriptEscape(values.address),
            ScriptEscape(values.cityState), ScriptEscape(values.phone),
            ScriptEscape(values.contact), logoOf(values.logo), values.logoWidth, values.logoHeight);
    };
    page += "\nfunction CloseMe()\n{\n   window.location.href = 'YZOORDERFORMCUSTCLOSE.HTML';\n}\n";
    page += scripts::PostForm;
    page += SetValuesScript;
    page += FormCustomizerScript;
    page += scripts::HtmlEncode;
    page += scripts::FormHelpers;
    page += scripts::Focus;
    page += fmt::format(
        "\nfunction Init()\n{{\n{}   SetValues(g_astrReqList, g_astrVisList, g_astrBlankList, "
        "g_astrTitleList, g_astrValueList);\n   for (var i = 0; i < "
        "g_astrCustDropListFields.length; "
        "i++)\n      FormatCustListBox(g_astrCustDropListFields[i] + '_AREA');\n   "
        "SetTabOrder();\n   window.onfocus = OnFocusWindowTimeout;\n   g_bInitDone = true;\n}}\n",
        shopScript(shop, colors_.current));
    page += fmt::format(
        "\nfunction ResetToDefaults()\n{{\n{}   SetValues(g_astrReqDefs, g_astrVisDefs, "
        "g_astrBlankDefs, g_astrTitleDefs, g_astrValDefs);\n   for (var i = 0; i < "
        "g_astrFieldList.length; i++) {{\n      if (g_astrReqDefs[i] != g_strDoNotEval)\n         "
        "UpdateRequiredStyle(g_astrFieldList[i]);\n      if (g_astrVisDefs[i] != g_strDoNotEval)\n "
        "        UpdateVisibleStyle(g_astrFieldList[i]);\n   }}\n   for (var j = 0; j < "
        "g_astrCustDropListFields.length; j++) {{\n      var strName = "
        "g_astrCustDropListFields[j];\n"
        "      Field(strName + '_AREA').value = window['var' + strName + '_AREA_DEFS'];\n      "
        "FormatCustListBox(strName + '_AREA');\n   }}\n}}\n",
        shopScript(defaults, colors_.defaults));
    page += "</SCRIPT>\n\n</HEAD>\n\n";
    page += CustomizerBody(141, workingDirectory_ + "PREVIEW.HTML");
    page += fmt::format(
        "<SPAN id=\"NO_SHOW\" style=\"display:none\"></SPAN>\n<P style=\"font-size:12pt;\">{}</P>"
        "<P>{}</P>\n<TABLE style=\"border:1px solid black; background:white\" cellpadding=\"5\">"
        "<TR><TD id=\"PLOVI_LOGO\" width=\"85\" height=\"70\"><IMG id=\"PLOVI_PIC\" width=\"85\" "
        "height=\"70\"></TD><TD><I><B><SPAN id=\"PLOVI_NAME\" style=\"font-size:18pt; "
        "font-family:Verdana\"></SPAN></B></I><HR><SPAN id=\"PLOVI_ADD\"></SPAN><BR><SPAN "
        "id=\"PLOVI_CITYSTATE\"></SPAN><BR><SPAN id=\"PLOVI_PHN\"></SPAN><HR>{}: <SPAN "
        "id=\"PLOVI_CONTACT\"></SPAN></TD></TR></TABLE>\n<TABLE>\n",
        Html(142), Html(143), Html(138));
    const auto input = [&](std::string_view id, std::uint32_t label, int size, int maxLength,
                           std::string_view change) {
        return fmt::format("<TR><TD><LABEL for=\"{0}\">{1}</LABEL></TD><TD><INPUT type=\"text\" "
                           "id=\"{0}\" name=\"{0}\" size=\"{2}\" maxlength=\"{3}\" "
                           "oninput=\"{4}()\" onkeydown=\"OnKeyDown(event)\" "
                           "onfocus=\"OnFocus(event)\"></TD></TR>\n",
                           id, Html(label), size, maxLength, change);
    };
    page += input("PLOVI_NAME_INPUT", 144, 50, 50, "UpdatePlovi");
    page += input("PLOVI_ADD_INPUT", 145, 50, 50, "UpdatePlovi");
    page += input("PLOVI_CITYSTATE_INPUT", 146, 50, 50, "UpdatePlovi");
    page += input("PLOVI_PHN_INPUT", 147, 50, 50, "UpdatePlovi");
    page += input("PLOVI_CONTACT_INPUT", 148, 50, 50, "UpdatePlovi");
    page += fmt::format(
        "<TR><TD colspan=\"2\"><HR></TD></TR>\n<TR><TD>{0}</TD><TD><SPAN "
        "id=\"PLOVI_LOGOSOURCE_INPUT\"><INPUT type=\"text\" readonly id=\"PLOVI_LOGOBITMAP_INPUT\" "
        "name=\"PLOVI_LOGOBITMAP_INPUT\" size=\"38\" maxlength=\"260\"><BUTTON type=\"button\" "
        "id=\"PLOVI_CHOOSE_LOGO\" onclick=\"ChooseLogo()\">...</BUTTON></SPAN> {1}</TD></TR>\n",
        Html(149), Html(150));
    page += input("PLOVI_LOGOWTH_INPUT", 151, 5, 5, "UpdatePicWidth");
    page += input("PLOVI_LOGOHEIGHT_INPUT", 154, 5, 5, "UpdatePicHeight");
    page += fmt::format(
        "<TR><TD></TD><TD><BUTTON type=\"button\" onclick=\"SetPicWidth(0,-10)\">-&nbsp;-</BUTTON>"
        "<BUTTON type=\"button\" onclick=\"SetPicWidth(0,-5)\">-</BUTTON><BUTTON type=\"button\" "
        "onclick=\"SetPicWidth(0,5)\">+</BUTTON><BUTTON type=\"button\" "
        "onclick=\"SetPicWidth(0,10)\">+&nbsp;+</BUTTON><BUTTON type=\"button\" "
        "onclick=\"SetPicWidth(85,0)\">{0}</BUTTON><BUTTON type=\"button\" "
        "id=\"PLOVI_SET_ORIG_WIDTH\" onclick=\"SetOrigWidth()\">{1}</BUTTON> <BUTTON "
        "type=\"button\" "
        "onclick=\"SetPicHeight(0,-10)\">-&nbsp;-</BUTTON>"
        "<BUTTON type=\"button\" onclick=\"SetPicHeight(0,-5)\">-</BUTTON><BUTTON type=\"button\" "
        "onclick=\"SetPicHeight(0,5)\">+</BUTTON><BUTTON type=\"button\" "
        "onclick=\"SetPicHeight(0,10)\">+&nbsp;+</BUTTON><BUTTON type=\"button\" "
        "onclick=\"SetPicHeight(70,0)\">{0}</BUTTON><BUTTON type=\"button\" "
        "id=\"PLOVI_SET_ORIG_HEIGHT\" onclick=\"SetOrigHeight()\">{2}</BUTTON></TD></TR>\n"
        "</TABLE>\n",
        Html(152), Html(153), Html(155));
    page += fmt::format(
        "<P style=\"font-size:12pt;\">{}</P>\n<P>{}</P>\n<TABLE style=\"background:#dddddd\">"
        "<TR><TD><INPUT type=\"checkbox\" checked disabled>{} &mdash; {}</TD></TR><TR><TD><INPUT "
        "type=\"checkbox\" checked disabled>{} &mdash; {}</TD></TR><TR><TD><INPUT "
        "type=\"checkbox\" disabled>{} &mdash; {}</TD></TR><TR><TD><B>{}</B> &mdash; {}</TD></TR>"
        "<TR><TD>{}: <INPUT type=\"text\" disabled> &mdash; {}</TD></TR></TABLE>\n"
        "<P style=\"font-size:12pt;\">{}</P>\n<TABLE border=\"0\" cols=\"2\" width=\"100%\" "
        "cellspacing=\"2\" cellpadding=\"0\" style=\"font-size: 9pt; color: black; font-family: "
        "verdana, helvetica\">\n\n",
        Html(156), Html(157), Html(158), Html(159), Html(160), Html(161), Html(162), Html(164),
        Html(165), Html(166), Html(168), Html(169), Html(170));
    bool colour = true;
    for (const WocFormField* field : CurrentFields())
        TRY(field->RenderCustomizeRow(page, colour));
    page += fmt::format("<TR><TD height=\"50\"><P style=\"font-size:12pt;\">{}:</P></TD></TR>\n\n",
                        Html(288));
    for (const WocReceiptGroup* section : CurrentSections())
        page += section->CustomizerRow(colour);
    page += "</TABLE>\n\n";
    page += fmt::format("<P style=\"font-size:12pt;\">{}</P>\n<TABLE>\n", Html(171));
    for (std::size_t i = 0; i < ColorSchemes().size(); ++i) {
        if (i % 2 == 0)
            page += "<TR>";
        page +=
            fmt::format("<TD><INPUT type=\"radio\" name=\"COLOR_FONT_VAL\" id=\"COLOR_FONT{0}\" "
                        "value=\"{1}\"{2}><IMG src=\"{3}\" "
                        "onclick=\"Field('COLOR_FONT{0}').checked = true\"></TD>",
                        i, ColorSchemes()[i].name, i == 3 ? " checked" : "",
                        HtmlEscape(FileAddress(workingDirectory_, fmt::format("ss{}.gif", i + 1))));
        if (i % 2 == 1 || i + 1 == ColorSchemes().size())
            page += "</TR>\n";
    }
    page += "</TABLE>\n";
    page += fmt::format(
        "<TABLE>\n<TR>\n<TD align=\"right\" valign=\"top\" width=\"50\"><INPUT type=\"submit\" "
        "value=\"Submit\" name=\"{0}\" onkeydown=\"OnKeyDown(event)\" "
        "onfocus=\"OnFocus(event)\"></TD>\n<TD align=\"right\" valign=\"top\" width=\"50\"><BUTTON "
        "type=\"button\" onclick=\"CloseMe()\">{1}</BUTTON></TD>\n<TD align=\"right\" "
        "valign=\"top\" "
        "width=\"50\"><BUTTON type=\"button\" onclick=\"ResetToDefaults()\">{2}</BUTTON></TD>\n"
        "</TR>\n</TABLE>\n</FORM>\n\n</BODY>\n</HTML>\n",
        Html(119), Html(121), Html(172));
    return WritePage("ORDERFORMCUST.HTML", page);
}

HRESULT WODefaults::WriteDisketteCustomizerPage()
{
    CustomizerLists lists;
    for (const WocFormField* field : CurrentFields()) {
        if (field->IsCustomizable())
            field->AppendCustomizerArrays(lists);
    }
    const auto list = [](const std::string& text) { return "[" + text + "]"; };
    std::string page = PageStart("Diskette Customizer") + "</HEAD>\n<SCRIPT>\n\n";
    page += fmt::format(
        "var g_bDontHandleChange = false;\nvar g_strDoNotEval = '__DNE__';\nvar g_astrFieldList "
        "= {};\nvar g_astrVisList = {};\nvar g_astrReqList = {};\nvar g_astrTitleList = {};\nvar "
        "g_astrValueList = {};\nvar g_astrBlankList = {};\nvar g_oCurrentItem = null;\nvar "
        "g_nTabCount;\n\n",
        list(lists.names), list(lists.visible), list(lists.required), list(lists.title),
        list(lists.defaultValue), list(lists.blank));
    page += scripts::Focus;
    page += scripts::TabOrder;
    page += scripts::PostForm;
    page += SetValuesScript;
    page += scripts::FormHelpers;
    const WocPqzInfo& t = transfer_;
    const auto flag = [](int value) { return value ? "true" : "false"; };
    page += fmt::format(
        R"JS(
function CloseMe()
{{
   window.location.href = 'YZOORDERFORMDCUSTCLOSE.HTML';
}}

function ShowRows(astrRows, bShow)
{{
   for (var i = 0; i < astrRows.length; i++)
      Field(astrRows[i]).style.display = bShow ? '' : 'none';
}}

var g_astrModemRows = ['MODEM_COMPANY', 'MODEM_SERVER_PHONE', 'MODEM_LOGIN_FST', 'MODEM_LOGIN_LAST',
                       'MODEM_LOGIN_PASSWORD', 'MODEM_ENCRYPT'];
var g_astrFtpRows = ['FTP_SERVER', 'FTP_USER_ID', 'FTP_USER_PASSWORD', 'FTP_CHANGE_TO_DIRECTORY',
                     'FTP_TO_QUEUE', 'FTP_SHOW_EXTRA_STATUS', 'FTP_LOG_TO_FILE',
                     'FTP_USE_PASSIVE_TRANSFER'];

function UpdatePqzModem()
{{
   ShowRows(g_astrModemRows, Field('MODEM_VAL').checked);
}}

function UpdatePqzFtp()
{{
   ShowRows(g_astrFtpRows, Field('FTP_VAL').checked);
}}

function SetDcValues()
{{
   Field('MODEM_COMPANY_VAL').value = '{0}';
   Field('MODEM_SERVER_PHONE_VAL').value = '{1}';
   Field('MODEM_LOGIN_FST_VAL').value = '{2}';
   Field('MODEM_LOGIN_LAST_VAL').value = '{3}';
   Field('FTP_SERVER_VAL').value = '{4}';
   Field('FTP_USER_ID_VAL').value = '{5}';
   Field('FTP_CHANGE_TO_DIRECTORY_VAL').value = '{6}';
   Field('MODEM_ENCRYPT_VAL').checked = {7};
   Field('FTP_TO_QUEUE_VAL').checked = {8};
   Field('FTP_SHOW_EXTRA_STATUS_VAL').checked = {9};
   Field('FTP_LOG_TO_FILE_VAL').checked = {10};
   Field('FTP_USE_PASSIVE_TRANSFER_VAL').checked = {11};
   Field('MODEM_VAL').checked = {12};
   Field('FTP_VAL').checked = {13};
   Field('MODEM_LOGIN_PASSWORD_VAL').value = '';
   Field('FTP_USER_PASSWORD_VAL').value = '';
   UpdatePqzModem();
   UpdatePqzFtp();
}}

function ClearTransfer()
{{
   if (!Field('MODEM_VAL').checked) {{
      ['MODEM_COMPANY_VAL', 'MODEM_SERVER_PHONE_VAL', 'MODEM_LOGIN_FST_VAL', 'MODEM_LOGIN_LAST_VAL',
       'MODEM_LOGIN_PASSWORD_VAL'].forEach(function (s) {{ Field(s).value = ''; }});
      Field('MODEM_ENCRYPT_VAL').checked = false;
   }}
   if (!Field('FTP_VAL').checked) {{
      ['FTP_SERVER_VAL', 'FTP_USER_ID_VAL', 'FTP_USER_PASSWORD_VAL',
       'FTP_CHANGE_TO_DIRECTORY_VAL'].forEach(function (s) {{ Field(s).value = ''; }});
      ['FTP_TO_QUEUE_VAL', 'FTP_SHOW_EXTRA_STATUS_VAL', 'FTP_LOG_TO_FILE_VAL',
       'FTP_USE_PASSIVE_TRANSFER_VAL'].forEach(function (s) {{ Field(s).checked = false; }});
   }}
}}

function Init()
{{
   SetValues(null, null, g_astrBlankList, g_astrTitleList, g_astrValueList);
   SetDcValues();
   SetTabOrder();
   window.onfocus = OnFocusWindowTimeout;
}}

function WriteOutput(oForm)
{{
   ClearTransfer();
   g_bDontHandleChange = true;
   MarkBoxes(oForm);
   return PostForm(oForm);
}}
</SCRIPT>
)JS",
        ScriptEscape(t.modemCompany), ScriptEscape(t.modemServerPhone),
        ScriptEscape(t.modemLoginFirst), ScriptEscape(t.modemLoginLast), ScriptEscape(t.ftpServer),
        ScriptEscape(t.ftpUserId), ScriptEscape(t.ftpDirectory), flag(t.modemEncrypt),
        flag(t.ftpToQueue), flag(t.ftpExtraStatus), flag(t.ftpLogToFile), flag(t.ftpPassive),
        flag(t.modem), flag(t.ftp));
    page += CustomizerBody(173, workingDirectory_ + "DCPREV.HTML");
    const auto heading = [](std::string_view id, std::string_view label, std::string_view change) {
        return fmt::format(
            "<TR><TD colspan=\"3\" style=\"font-size:10pt\"><INPUT type=\"checkbox\" "
            "id=\"{0}\" name=\"{0}\" onchange=\"{1}()\" onkeydown=\"OnKeyDown(event)\" "
            "onfocus=\"OnFocus(event)\"> {2}</TD></TR>\n",
            id, change, label);
    };
    const auto row = [](std::string_view id, std::uint32_t label, std::string_view type,
                        int maxLength, bool first, int span) {
        const std::string input =
            type == "checkbox"
                ? fmt::format(
                      "<INPUT type=\"checkbox\" id=\"{0}_VAL\" name=\"{0}_VAL\" value=\"ON\" "
                      "onkeydown=\"OnKeyDown(event)\" onfocus=\"OnFocus(event)\">",
                      id)
                : fmt::format("<INPUT type=\"{1}\" id=\"{0}_VAL\" name=\"{0}_VAL\" size=\"50\" "
                              "maxlength=\"{2}\" onkeydown=\"OnKeyDown(event)\" "
                              "onfocus=\"OnFocus(event)\">",
                              id, type, maxLength);
        return fmt::format("<TR id=\"{0}\">{1}<TD width=\"25%\"><LABEL for=\"{0}_VAL\">{2}"
                           "</LABEL></TD><TD width=\"70%\">{3}</TD></TR>\n",
                           id,
                           first ? fmt::format("<TD width=\"5%\" rowspan=\"{}\"></TD>", span) : "",
                           Html(label), input);
    };
    const std::string table =
        "<TABLE width=\"100%\" cols=\"2\" cellspacing=\"2\" cellpadding=\"0\" "
        "style=\"font-size:9pt; color:black; font-family:Verdana\">\n";
    page += table + heading("MODEM_VAL", "PqzModem", "UpdatePqzModem");
    page += row("MODEM_COMPANY", 144, "text", 50, true, 6);
    page += row("MODEM_SERVER_PHONE", 290, "text", 50, false, 6);
    page += row("MODEM_LOGIN_FST", 291, "text", 50, false, 6);
    page += row("MODEM_LOGIN_LAST", 292, "text", 50, false, 6);
    page += row("MODEM_LOGIN_PASSWORD", 293, "password", 50, false, 6);
    page += row("MODEM_ENCRYPT", 294, "checkbox", 0, false, 6);
    page += "</TABLE>\n" + table + heading("FTP_VAL", "PqzFtp", "UpdatePqzFtp");
    page += row("FTP_SERVER", 295, "text", 50, true, 8);
    page += row("FTP_USER_ID", 296, "text", 50, false, 8);
    page += row("FTP_USER_PASSWORD", 297, "password", 50, false, 8);
    page += row("FTP_CHANGE_TO_DIRECTORY", 307, "text", 256, false, 8);
    page += row("FTP_TO_QUEUE", 308, "checkbox", 0, false, 8);
    page += row("FTP_SHOW_EXTRA_STATUS", 309, "checkbox", 0, false, 8);
    page += row("FTP_LOG_TO_FILE", 310, "checkbox", 0, false, 8);
    page += row("FTP_USE_PASSIVE_TRANSFER", 311, "checkbox", 0, false, 8);
    page += "</TABLE>\n";
    page +=
        fmt::format("<P style=\"font-size:12pt;\">{}:</P>\n\n<TABLE border=\"0\" cols=\"2\" "
                    "width=\"100%\" cellspacing=\"2\" cellpadding=\"0\" style=\"font-size: 9pt; "
                    "color: black; font-family: verdana, helvetica\">\n\n",
                    Html(156));
    bool colour = true;
    for (const WocFormField* field : CurrentFields())
        TRY(field->RenderDisketteRow(page, colour));
    page += "</TABLE>\n\n";
    page += fmt::format(
        "<TABLE>\n<TR>\n<TD align=\"right\" valign=\"top\" width=\"50\"><INPUT type=\"submit\" "
        "value=\"Submit\" name=\"{}\" onkeydown=\"OnKeyDown(event)\" "
        "onfocus=\"OnFocus(event)\"></TD>\n"
        "<TD align=\"right\" valign=\"top\" width=\"50\"><BUTTON type=\"button\" "
        "onclick=\"CloseMe()\">{}</BUTTON></TD>\n</TR>\n</TABLE>\n\n</FORM>\n</BODY>\n</HTML>\n",
        Html(119), Html(121));
    return WritePage("ORDERFORMDCUST.HTML", page);
}

} // namespace orderforms
