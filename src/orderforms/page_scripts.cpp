#include "orderforms/page_scripts.h"

namespace orderforms::scripts {

const std::string_view Focus = R"JS(
function OnFocus(event)
{
   g_oCurrentItem = (event || window.event || {}).target || document.activeElement;
}

function OnKeyDown(event)
{
   event = event || window.event;
   if (!event || event.key != 'Tab')
      return;
   var elements = document.querySelectorAll('[tabindex]');
   var index = g_oCurrentItem ? g_oCurrentItem.tabIndex : 1;
   var next = event.shiftKey ? (index <= 1 ? g_nTabCount : index - 1)
                             : (index >= g_nTabCount ? 1 : index + 1);
   for (var i = 0; i < elements.length; i++)
      if (elements[i].tabIndex == next)
         g_oCurrentItem = elements[i];
}

function OnFocusWindow()
{
   if (g_oCurrentItem == null && document.forms[0] && document.forms[0].elements.length)
      g_oCurrentItem = document.forms[0].elements[0];
   if (g_oCurrentItem && g_oCurrentItem.focus)
      g_oCurrentItem.focus();
}

function OnFocusWindowTimeout()
{
   window.setTimeout(OnFocusWindow, 100);
}

)JS";

const std::string_view TabOrder = R"JS(
function SetTabOrder()
{
   g_nTabCount = 0;
   var elements = document.forms[0] ? document.forms[0].elements : [];
   for (var i = 0; i < elements.length; i++)
      elements[i].tabIndex = ++g_nTabCount;
}
)JS";

const std::string_view HtmlEncode = R"JS(
function HtmlEncode(strText)
{
   strText = String(strText).replace(/&/g, '&amp;').replace(/\x3C/g, '&lt;')
                            .replace(/>/g, '&gt;').replace(/"/g, '&quot;');
   return strText.replace(/\s(?=\S)|\s/g, function (c, offset, all) {
      var next = all.charAt(offset + 1);
      return next != '' && !/\s/.test(next) ? ' ' : '&nbsp;';
   });
}
)JS";

const std::string_view FormHelpers = R"JS(
function IsBlank(strText)
{
   return /^[ \n\t]*$/.test(strText == null ? '' : strText);
}

function HasData(oField)
{
   if (!oField)
      return false;
   if (oField.type == 'checkbox')
      return oField.checked;
   if (oField.type == 'text' || oField.type == 'textarea' || oField.type == 'password')
      return oField.value != null && oField.value != '' && !IsBlank(oField.value);
   if (oField.type == 'select-one')
      return oField.value != null && oField.value != '' && !IsBlank(oField.value) &&
             oField.value != '--';
   return false;
}

function OnBodyKeyDown(event)
{
   event = event || window.event;
   var form = document.forms[0];
   if (event && event.key == 'Enter' && event.target.tagName != 'TEXTAREA' && form) {
      event.preventDefault();
      if (form.requestSubmit)
         form.requestSubmit();
   }
}

function WriteYearOptions()
{
   var year = g_dateToday.getUTCFullYear();
   return '<OPTION value="' + year + '" selected>' + year + '<\/OPTION>' +
          '<OPTION value="' + (year + 1) + '">' + (year + 1) + '<\/OPTION>';
}

function WriteMonthOptions()
{
   var text = '';
   for (var i = 0; i < g_astrMonths.length; i++) {
      var name = HtmlEncode(g_astrMonths[i]);
      text += '<OPTION value="' + name + '"' + (i == g_dateToday.getMonth() ? ' selected' : '') +
              '>' + name + '<\/OPTION>';
   }
   return text;
}

function WriteDayOptions()
{
   var text = '';
   for (var i = 1; i <= 31; i++)
      text += '<OPTION value="' + i + '"' + (i == g_dateToday.getDate() ? ' selected' : '') +
              '>' + i + '<\/OPTION>';
   return text;
}

function SetUnEditedValue(strName)
{
   return strName != 'DUE_MONTH' && strName != 'DUE_DAY' && strName != 'DUE_YEAR';
}
)JS";

const std::string_view PostForm = R"JS(
function Field(strName)
{
   return document.getElementById(strName) || document.getElementsByName(strName)[0] || null;
}

function WatchField(strName, fnHandler)
{
   var oField = Field(strName);
   if (oField) {
      oField.addEventListener('input', fnHandler);
      oField.addEventListener('change', fnHandler);
   }
}

function PostForm(oForm)
{
   var astrPairs = [];
   for (var i = 0; i < oForm.elements.length; i++) {
      var oElement = oForm.elements[i];
      if (!oElement.name || oElement.disabled || oElement.type == 'submit' ||
          oElement.type == 'button' || oElement.type == 'file' ||
          ((oElement.type == 'radio' || oElement.type == 'checkbox') && !oElement.checked))
         continue;
      astrPairs.push([oElement.name, oElement.value]);
   }
   // The form is only ever posted through the host, whose channel comes up just after the page:
   // a plain submit would reach the page without its values.
   if (!window.yzoHost) {
      oForm.nHostWaits = (oForm.nHostWaits || 0) + 1;
      if (oForm.nHostWaits <= 50)
         window.setTimeout(function () { PostForm(oForm); }, 100);
      return false;
   }
   oForm.nHostWaits = 0;
   window.yzoHost.post(oForm.getAttribute('action'), JSON.stringify(astrPairs), function () {
      window.location.href = oForm.getAttribute('action');
   });
   return false;
}
)JS";

} // namespace orderforms::scripts
