// The order receipt: the print shop's block, one section per receipt group, the drawings.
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
using platform::Succeeded;

namespace {

constexpr std::string_view ReceiptScript = R"JS(
function Field(strName)
{
   return document.getElementById(strName);
}

function Init()
{
   if (g_bInitDone)
      return;
   for (var i = 0; i < g_astrFieldList.length; i++) {
      var k = g_astrFullFieldList.indexOf(g_astrFieldList[i]);
      var oElement = Field(g_astrFieldList[i] + '_VAL');
      if (!oElement || k < 0 || g_astrValueList[k] === undefined)
         continue;
      oElement.textContent = g_astrValueList[k];
      if (g_astrFieldList[i] == 'EMAIL_ADD')
         oElement.href = 'mailto:' + g_astrValueList[k];
   }
   SetTabOrder();
   window.onfocus = OnFocusWindowTimeout;
   UpdateGroups();
   g_bInitDone = true;
}

function WriteDrawingsInfo()
{
   var astrText = [];
   var aLists = [g_astrDrawingList, g_astrCopiesList, g_astrDrawingSizeList, g_astrZoomList,
                 g_astrPaperSizeList, g_astrMediaList, g_astrFoldList, g_astrColorList];
   var anWidths = [28, 10, 10, 10, 10, 10, 8, 8];
   for (var i = 0; i < g_astrDrawingList.length; i++) {
      astrText.push('<TR><TD width="6%" align="center"><FONT size="1">' + (i + 1) + '<\/FONT><\/TD>');
      for (var c = 0; c < aLists.length; c++)
         astrText.push('<TD width="' + anWidths[c] + '%"' + (c == 0 || c == 4 ? '' : ' align="center"') +
                       '><FONT size="1">' + HtmlEncode(aLists[c][i] || '') + '<\/FONT><\/TD>');
      astrText.push('<\/TR>');
   }
   return astrText.join('\n');
}

function UpdateGroups()
{
   for (var i = 0; i < g_astrGroupNames.length; i++) {
      var oBox = Field(g_astrGroupNames[i] + '_CB');
      var oSection = Field(g_astrGroupNames[i]);
      if (oBox && oSection)
         oSection.style.display = oBox.checked ? 'block' : 'none';
   }
}

function SetCheckBoxes(bFlag)
{
   for (var i = 0; i < g_astrGroupNames.length; i++) {
      var oBox = Field(g_astrGroupNames[i] + '_CB');
      if (oBox)
         oBox.checked = bFlag;
   }
   UpdateGroups();
}

function BeforePrint()
{
   Init();
   Field('CB_GRP').style.display = 'none';
}

function AfterPrint()
{
   Field('CB_GRP').style.display = 'block';
   if (g_bAutoPrint)
      window.location.href = 'YZOAUTOPRINTDONE.HTML';
}

window.addEventListener('beforeprint', BeforePrint);
window.addEventListener('afterprint', AfterPrint);
document.oncontextmenu = function () { return false; };
document.addEventListener('DOMContentLoaded', Init);
)JS";

} // namespace

HRESULT WODefaults::WriteReceiptPage()
{
    std::string closeText, closeWithDestination, chooser, all, none, footer;
    TRY(LoadStringResult(closeText, 118));
    TRY(LoadStringResult(closeWithDestination, 306));
    TRY(LoadStringResult(chooser, 127));
    TRY(LoadStringResult(all, 128));
    TRY(LoadStringResult(none, 129));
    TRY(LoadStringResult(footer, 138));

    std::string groupNames, visible, full, boxes;
    for (const WocReceiptGroup* section : CurrentSections()) {
        // The value list holds the values of every section, so the full list names the fields of
        // every section, shown or not; a section without visible fields has none in the other.
        const bool takesPart = section->TakesPart();
        for (const WocReceiptSubGroup& row : section->rows) {
            for (const WocReceiptField& field : row.fields) {
                AppendQuoted(full, field.name);
                if (field.visible)
                    AppendQuoted(visible, field.name);
            }
        }
        if (!takesPart)
            continue;
        AppendQuoted(groupNames, section->name);
        boxes += fmt::format("<INPUT id=\"{0}_CB\" {1} type=\"checkbox\" value=\"{2}\" "
                             "onchange=\"UpdateGroups()\">{3}&nbsp;&nbsp;\n",
                             section->name, section->shown ? "checked" : "",
                             section->shown ? "ON" : "OFF", HtmlEscape(section->title));
    }
    std::string page = PageStart("Order Receipt") + "<SCRIPT>\n\n";
    page += fmt::format(
        "var g_astrDrawingList = [$$DRAWING_LIST$$];\nvar g_astrCopiesList = [$$COPIES_LIST$$];\n"
        "var g_astrDrawingSizeList = [$$DRAWING_SIZE_LIST$$];\nvar g_astrZoomList = "
        "[$$ZOOM_LIST$$];\nvar g_astrPaperSizeList = [$$PAPER_SIZE_LIST$$];\nvar g_astrMediaList "
        "= [$$MED_LIST$$];\nvar g_astrFoldList = [$$FOLD_LIST$$];\nvar g_astrColorList = "
        "[$$COLOR_LIST$$];\nvar g_astrGroupNames = [{}];\nvar g_astrFieldList = [{}];\nvar "
        "g_astrFullFieldList = [{}];\nvar g_astrValueList = [$$WORK_ORDER_DATA$$];\nvar "
        "g_bInitDone = false;\nvar g_bAutoPrint = $$AUTO_PRINT$$;\nvar g_strJobDestination = "
        "'$$JOB_DESTINATION$$';\nvar g_nTabCount;\nvar g_oCurrentItem = null;\n\n\n",
        groupNames, visible, full);
    page += ReceiptScript;
    page += fmt::format("\nfunction CloseMe()\n{{\n   window.location.href = "
                        "'YZOORDERRECEIPTCLOSE.HTML';\n}}\n\nfunction WriteCloseBtnText()\n{{\n   "
                        "return g_strJobDestination == '' ? '{}' : '{}';\n}}\n",
                        ScriptEscape(closeText), ScriptEscape(closeWithDestination));
    page += scripts::HtmlEncode;
    page += scripts::Focus;
    page += scripts::TabOrder;
    page += "</SCRIPT>\n</HEAD>\n<BODY style=\"font-family: verdana, geneva\" "
            "bgcolor=\"#FFFFFF\">\n\n<FORM method=get>\n\n";
    page += fmt::format(
        "<SPAN id=\"CB_GRP\">\n<TABLE width=\"100%\">\n<TR>\n<TD>\n<FONT size=\"2\"><B>{0}</B>:"
        "<BR>\n{1}<U onclick=\"SetCheckBoxes(true)\" style=\"cursor:pointer;\">{2}</U>&nbsp;<U "
        "onclick=\"SetCheckBoxes(false)\" style=\"cursor:pointer;\">{3}</U></FONT>\n</TD>\n<TD "
        "align=\"right\" valign=\"top\">\n<BUTTON type=\"button\" id=\"CLOSE_BUTTON\" "
        "onclick=\"CloseMe()\" onkeydown=\"OnKeyDown(event)\" onfocus=\"OnFocus(event)\">\n"
        "<SCRIPT>\ndocument.write(WriteCloseBtnText())\n</SCRIPT>\n</BUTTON>\n</TD>\n</TR>\n"
        "</TABLE>\n</SPAN>\n",
        HtmlEscape(chooser), boxes, HtmlEscape(all), HtmlEscape(none));
    const WocPloviInfo::Values& shop = shop_.current;
    page += fmt::format(
        "<TABLE border=\"0\" width=\"100%\">\n<TR>\n<TD rowspan=\"3\" width=\"{0}\" "
        "height=\"{1}\"><IMG src=\"{2}\" width=\"{0}\" height=\"{1}\"></TD>\n<TD width=\"100%\" "
        "valign=\"top\" align=\"left\"><NOBR><I>\n<FONT size=\"5\" "
        "face=\"Verdana\"><B>{3}</B></FONT></I></NOBR></TD></TR>\n\n<TR>\n<TD valign=\"top\" "
        "align=\"left\" height=\"1\"><HR noshade color=\"#000000\"></TD>\n</TR>\n<TR>\n<TD "
        "valign=\"top\"><FONT face=\"Verdana\" size=\"2\"><B>{4}<BR>{5}<BR></B></FONT>\n<FONT "
        "face=\"Verdana\" size=\"1\">{6}</FONT>\n</TD>\n</TR>\n</TABLE>\n",
        shop.logoWidth, shop.logoHeight, HtmlEscape(FileAddress(workingDirectory_, shop.logo)),
        HtmlEscape(shop.name), HtmlEscape(shop.address), HtmlEscape(shop.cityState),
        HtmlEscape(shop.phone));
    for (const WocReceiptGroup* section : CurrentSections())
        TRY(section->RenderReceiptSection(page));
    page += fmt::format("<HR noshade color=\"#000000\" size=\"1\"><FONT size=\"1\"><I>{} "
                        "{}</I></FONT>\n\n</FORM>\n</BODY>\n</HTML>\n",
                        HtmlEscape(footer), HtmlEscape(shop.contact));
    return WritePage("ORDERRECEIPT.HTML", page);
}

} // namespace orderforms
