// The transfer settings block of the order form: the dial-up and FTP settings, with the dial
// script's masked records and protected passwords.
#include "orderforms/debug_log.h"
#include "orderforms/receipt_model.h"
#include "platform/secrets.h"
#include "platform/text.h"

namespace orderforms {

using namespace platform::results;
using platform::Failed;
using platform::Succeeded;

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
