#include "orderforms/receipt_model.h"

#include "orderforms/data_file.h"
#include "orderforms/debug_log.h"
#include "orderforms/escapes.h"
#include "orderforms/language.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/secrets.h"
#include "platform/text.h"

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

// --- Receipt fields, rows and sections ---------------------------------------------------------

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

std::string WocReceiptField::RenderCell(int visibleCount) const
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

std::string WocReceiptSubGroup::Render() const
{
    const int count = static_cast<int>(
        std::ranges::count_if(fields, [](const WocReceiptField& field) { return field.visible; }));
    if (count == 0)
        return {};
    std::string cells;
    for (const WocReceiptField& field : fields)
        cells += field.RenderCell(count);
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

HRESULT WocReceiptGroup::Render(std::string& out) const
{
    if (!TakesPart())
        return S_OK;
    std::string rowsText;
    int span = 6;
    if (name == "DRAWING_GRP") {
        span = 7;
        struct Heading {
            std::uint32_t text;
            int width;
            bool centred;
        };
        static constexpr Heading headings[] = {{132, 28, false}, {133, 10, true},  {134, 10, true},
                                               {135, 10, true},  {136, 10, false}, {137, 10, true},
                                               {304, 8, true},   {305, 8, true}};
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
            rowsText += row.Render();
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

// --- Colours -----------------------------------------------------------------------------------

const std::array<ColorScheme, 5>& ColorSchemes()
{
    static const std::array<ColorScheme, 5> schemes = {{
        {"CACTUS",
         {"000000", "669999", "cccc99", "ffffff", "ffffff"},
         "font-size: 9pt; color: black; font-family: garamond, times, helvetica"},
        {"TECHNO",
         {"000000", "cc3333", "000000", "ffffff", "cccccc"},
         "font-size: 9pt; color: black; font-family: verdana, helvetica"},
        {"SUMMER",
         {"000000", "cc99cc", "99cccc", "ffffff", "cccccc"},
         "font-size: 9pt; color: black; font-family: verdana, helvetica"},
        {"GOLF",
         {"000000", "cc9900", "669999", "ffffff", "ffffcc"},
         "font-size: 9pt; color: black; font-family: verdana, helvetica"},
        {"SLATE",
         {"000000", "999999", "333399", "ffffff", "cccccc"},
         "font-size: 9pt; color: black; font-family: arial, helvetica"},
    }};
    return schemes;
}

const ColorScheme& WocColors::Scheme() const
{
    return ColorSchemes()[current < ColorSchemes().size() ? current : 3];
}

HRESULT WocColors::Write(FormXml& xml, bool withDefaults) const
{
    if (withDefaults)
        (void)xml.Tree().DeleteTag("/ROOT/COLORS");
    TRY(xml.WriteValueAndDefaults("/ROOT/COLORS", withDefaults,
                                  [&] { xml.WriteWord("FONT", current); }));
    return S_OK;
}

HRESULT WocColors::Read(FormXml& xml)
{
    TRY(xml.ReadWord("/ROOT/COLORS/VAL", "FONT", current));
    TRY(xml.ReadWord("/ROOT/COLORS/DEF", "FONT", defaults));
    return S_OK;
}

void WocColors::ApplyCustomization(const PostedValues& posted)
{
    const auto* name = FindPosted(posted, "COLOR_FONT_VAL");
    if (!name)
        return;
    for (std::size_t i = 0; i < ColorSchemes().size(); ++i) {
        if (ColorSchemes()[i].name == *name)
            current = static_cast<std::uint16_t>(i);
    }
}

// --- The print shop's block ----------------------------------------------------------------------

HRESULT WocPloviInfo::Write(FormXml& xml, bool withDefaults) const
{
    if (withDefaults)
        (void)xml.Tree().DeleteTag("/ROOT/PLOVI_INFO");
    TRY(xml.WriteValueAndDefaults("/ROOT/PLOVI_INFO", withDefaults, [&] {
        xml.WriteText("CONTACT", current.contact);
        xml.WriteText("PLOVINAME", current.name);
        xml.WriteText("ADD", current.address);
        xml.WriteText("CITY_STATE", current.cityState);
        xml.WriteText("PHONE", current.phone);
        xml.WriteWord("LOGO_WTH", current.logoWidth);
        xml.WriteWord("LOGO_HEIGHT", current.logoHeight);
        xml.WriteText("LOGO_BITMAP", current.logo);
    }));
    return S_OK;
}

HRESULT WocPloviInfo::Read(FormXml& xml)
{
    for (const auto& [part, values] : {std::pair{"/ROOT/PLOVI_INFO/VAL", &current},
                                       std::pair{"/ROOT/PLOVI_INFO/DEF", &defaults}}) {
        TRY(xml.ReadText(part, "CONTACT", values->contact));
        TRY(xml.ReadText(part, "PLOVINAME", values->name));
        TRY(xml.ReadText(part, "ADD", values->address));
        TRY(xml.ReadText(part, "CITY_STATE", values->cityState));
        TRY(xml.ReadText(part, "PHONE", values->phone));
        TRY(xml.ReadWord(part, "LOGO_WTH", values->logoWidth));
        TRY(xml.ReadWord(part, "LOGO_HEIGHT", values->logoHeight));
        TRY(xml.ReadText(part, "LOGO_BITMAP", values->logo));
    }
    return S_OK;
}

HRESULT WocPloviInfo::ApplyCustomization(const PostedValues& posted,
                                         const std::string& workingDirectory)
{
    const auto take = [&](const char* key, std::string& member) {
        if (const auto* text = FindPosted(posted, key))
            member = *text;
    };
    take("PLOVI_NAME_INPUT", current.name);
    take("PLOVI_ADD_INPUT", current.address);
    take("PLOVI_CITYSTATE_INPUT", current.cityState);
    take("PLOVI_PHN_INPUT", current.phone);
    take("PLOVI_CONTACT_INPUT", current.contact);
    if (const auto* text = FindPosted(posted, "PLOVI_LOGOWTH_INPUT"))
        current.logoWidth = static_cast<std::uint16_t>(platform::LeadingInteger(*text));
    if (const auto* text = FindPosted(posted, "PLOVI_LOGOHEIGHT_INPUT"))
        current.logoHeight = static_cast<std::uint16_t>(platform::LeadingInteger(*text));
    const auto* source = FindPosted(posted, "PLOVI_LOGOBITMAP_INPUT");
    if (!source || source->empty())
        return S_OK;
    const std::string destination = EnsureTrailingBackslash(workingDirectory) + "logobitmap.gif";
    if (*source == destination || platform::SamePath(*source, destination)) {
        current.logo = "logobitmap.gif";
        return S_OK;
    }
    // The new logo appears whole, over the old one, or not at all.
    TRY(CopyFileResult(*source, destination));
    current.logo = "logobitmap.gif";
    return S_OK;
}

// --- Transfer settings -------------------------------------------------------------------------

std::string EncodeScriptRecord(int type, std::string_view text)
{
    if (type < 2 || type > 8)
        return {};
    text = text.substr(0, 255);
    std::string record;
    record += static_cast<char>(type);
    record += static_cast<char>(text.size());
    for (const char c : text)
        record += static_cast<char>(c ^ ScriptMask);
    return record;
}

std::string DecodeScriptRecord(int type, std::string_view record)
{
    if (type < 2 || type > 8 || record.size() < 2)
        return {};
    std::string text;
    for (const char c : record.substr(2)) {
        if (c == 0)
            break;
        text += static_cast<char>(c ^ ScriptMask);
    }
    return text;
}

namespace {

constexpr int StatusRecord = 4, DialRecord = 5, SendRecord = 7, PasswordRecord = 8;

bool LooksEncoded(std::string_view stored)
{
    return stored.size() >= 3 && static_cast<signed char>(stored[0]) < 15;
}

std::string ProtectedPassword(std::string_view plain)
{
    return plain.empty() ? std::string() : platform::ProtectText(platform::ToWindows1252(plain));
}

// A protected password that this station cannot open is read as empty, never as the stored text.
std::string PlainPassword(const std::string& stored, bool scrambled)
{
    if (stored.empty())
        return {};
    if (platform::IsProtectedText(stored)) {
        if (auto plain = platform::UnprotectText(stored))
            return platform::DecodeStoredText(*plain);
        ORDERFORMS_TRACE(E_ACCESSDENIED);
        return {};
    }
    if (scrambled && LooksEncoded(stored))
        return platform::DecodeStoredText(DecodeScriptRecord(PasswordRecord, stored));
    return platform::DecodeStoredText(stored);
}

} // namespace

HRESULT WocPqzInfo::Write(FormXml& xml, bool withDefaults) const
{
    const auto scrambled = [&](int type, const std::string& text) {
        const std::string bytes = platform::ToWindows1252(text);
        return modemEncrypt == 1 ? EncodeScriptRecord(type, bytes) : bytes;
    };
    const auto write = [&] {
        xml.WriteInt("MODEM", modem);
        xml.WriteBytes("MODEM_COMPANY", scrambled(StatusRecord, modemCompany));
        xml.WriteBytes("MODEM_SERVER_PHONE", scrambled(DialRecord, modemServerPhone));
        xml.WriteBytes("MODEM_LOGIN_FST", scrambled(SendRecord, modemLoginFirst));
        xml.WriteBytes("MODEM_LOGIN_LAST", scrambled(SendRecord, modemLoginLast));
        xml.WriteBytes("MODEM_LOGIN_PASSWORD", ProtectedPassword(modemPassword));
        xml.WriteInt("MODEM_ENCRYPT", modemEncrypt);
        xml.WriteInt("FTP", ftp);
        xml.WriteText("FTP_SERVER", ftpServer);
        xml.WriteText("FTP_USER_ID", ftpUserId);
        xml.WriteBytes("FTP_USER_PASSWORD", ProtectedPassword(ftpPassword));
        xml.WriteText("FTP_CHANGE_TO_DIRECTORY", ftpDirectory);
        xml.WriteInt("FTP_TO_QUEUE", ftpToQueue);
        xml.WriteInt("FTP_SHOW_EXTRA_STATUS", ftpExtraStatus);
        xml.WriteInt("FTP_LOG_TO_FILE", ftpLogToFile);
        xml.WriteInt("FTP_USE_PASSIVE_TRANSFER", ftpPassive);
    };
    if (withDefaults)
        (void)xml.Tree().DeleteTag("/ROOT/PQZ_INFO");
    TRY(xml.WriteValueAndDefaults("/ROOT/PQZ_INFO", withDefaults, write));
    return S_OK;
}

HRESULT WocPqzInfo::Read(FormXml& xml)
{
    const std::string val = "/ROOT/PQZ_INFO/VAL";
    std::array<std::string, 4> modemTexts;
    std::string modemStored, ftpStored;
    TRY(xml.ReadInt(val, "MODEM", modem));
    TRY(xml.ReadBytes(val, "MODEM_COMPANY", modemTexts[0]));
    TRY(xml.ReadBytes(val, "MODEM_SERVER_PHONE", modemTexts[1]));
    TRY(xml.ReadBytes(val, "MODEM_LOGIN_FST", modemTexts[2]));
    TRY(xml.ReadBytes(val, "MODEM_LOGIN_LAST", modemTexts[3]));
    TRY(xml.ReadBytes(val, "MODEM_LOGIN_PASSWORD", modemStored));
    TRY(xml.ReadInt(val, "MODEM_ENCRYPT", modemEncrypt));
    TRY(xml.ReadInt(val, "FTP", ftp));
    TRY(xml.ReadText(val, "FTP_SERVER", ftpServer));
    TRY(xml.ReadText(val, "FTP_USER_ID", ftpUserId));
    TRY(xml.ReadBytes(val, "FTP_USER_PASSWORD", ftpStored));
    TRY(xml.ReadText(val, "FTP_CHANGE_TO_DIRECTORY", ftpDirectory));
    TRY(xml.ReadInt(val, "FTP_TO_QUEUE", ftpToQueue));
    TRY(xml.ReadInt(val, "FTP_SHOW_EXTRA_STATUS", ftpExtraStatus));
    TRY(xml.ReadInt(val, "FTP_LOG_TO_FILE", ftpLogToFile));
    TRY(xml.ReadInt(val, "FTP_USE_PASSIVE_TRANSFER", ftpPassive));

    const bool scrambled = modemEncrypt == 1;
    // With scrambling on, a lone type byte is a scrambled empty text.
    const bool anyEncoded =
        scrambled && (std::ranges::any_of(modemTexts, LooksEncoded) ||
                      (!platform::IsProtectedText(modemStored) && LooksEncoded(modemStored)));
    constexpr std::array<int, 4> types = {StatusRecord, DialRecord, SendRecord, SendRecord};
    std::array<std::string*, 4> members = {&modemCompany, &modemServerPhone, &modemLoginFirst,
                                           &modemLoginLast};
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string& stored = modemTexts[i];
        if (scrambled && stored.size() == 1 && static_cast<signed char>(stored[0]) < 15)
            members[i]->clear();
        else if (anyEncoded)
            *members[i] = platform::DecodeStoredText(DecodeScriptRecord(types[i], stored));
        else
            *members[i] = platform::DecodeStoredText(stored);
    }
    modemPassword = PlainPassword(modemStored, scrambled);
    ftpPassword = PlainPassword(ftpStored, false);
    return S_OK;
}

namespace {

// A value goes into a line of the dial script or of JobComm.ini, and into a record whose length
// is one byte.
bool FitsTransferFile(std::string_view text)
{
    return text.find_first_of("\r\n") == std::string_view::npos &&
           platform::ToWindows1252(text).size() <= 255;
}

} // namespace

HRESULT WocPqzInfo::ApplyCustomization(const PostedValues& posted)
{
    WocPqzInfo changed = *this;
    const auto take = [&](const char* key, std::string& member, bool keepWhenEmpty) {
        if (const auto* text = FindPosted(posted, key); text && !(keepWhenEmpty && text->empty()))
            member = *text;
    };
    const auto flag = [&](const char* key, std::int32_t& member) {
        if (const auto* text = FindPosted(posted, key))
            member = *text == "ON";
    };
    take("MODEM_COMPANY_VAL", changed.modemCompany, false);
    take("MODEM_SERVER_PHONE_VAL", changed.modemServerPhone, false);
    take("MODEM_LOGIN_FST_VAL", changed.modemLoginFirst, false);
    take("MODEM_LOGIN_LAST_VAL", changed.modemLoginLast, false);
    take("FTP_SERVER_VAL", changed.ftpServer, false);
    take("FTP_USER_ID_VAL", changed.ftpUserId, false);
    take("FTP_CHANGE_TO_DIRECTORY_VAL", changed.ftpDirectory, false);
    take("MODEM_LOGIN_PASSWORD_VAL", changed.modemPassword, true);
    take("FTP_USER_PASSWORD_VAL", changed.ftpPassword, true);
    flag("MODEM_ENCRYPT_VAL", changed.modemEncrypt);
    flag("FTP_TO_QUEUE_VAL", changed.ftpToQueue);
    flag("FTP_SHOW_EXTRA_STATUS_VAL", changed.ftpExtraStatus);
    flag("FTP_LOG_TO_FILE_VAL", changed.ftpLogToFile);
    flag("FTP_USE_PASSIVE_TRANSFER_VAL", changed.ftpPassive);
    flag("MODEM_VAL", changed.modem);
    flag("FTP_VAL", changed.ftp);
    TRY(changed.CheckForFiles());
    *this = std::move(changed);
    return S_OK;
}

HRESULT WocPqzInfo::CheckForFiles() const
{
    for (const std::string* text :
         {&modemCompany, &modemServerPhone, &modemLoginFirst, &modemLoginLast, &modemPassword,
          &ftpServer, &ftpUserId, &ftpPassword, &ftpDirectory}) {
        if (!FitsTransferFile(*text))
            return E_INVALIDARG;
    }
    return S_OK;
}

} // namespace orderforms
