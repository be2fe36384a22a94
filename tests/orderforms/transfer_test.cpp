// The print shop's dial-up and FTP settings: the dial script that the outside transfer program
// reads, and their storage in the form file.
#include "orderforms/form_model.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <utility>

namespace orderforms {
namespace {

using platform::S_OK;

WocPqzInfo ModemSettings()
{
    WocPqzInfo settings;
    settings.modem = 1;
    settings.modemEncrypt = 1;
    settings.ftp = 0;
    settings.modemCompany = "Acme Prints";
    settings.modemServerPhone = "12345";
    settings.modemLoginFirst = "first";
    settings.modemLoginLast = "last";
    settings.modemPassword = "secret";
    return settings;
}

// The records of a binary script as (type, text), each unmasked as a reader of the script would.
std::vector<std::pair<int, std::string>> Records(std::string_view script)
{
    std::vector<std::pair<int, std::string>> records;
    while (script.size() >= 2) {
        const auto length = static_cast<unsigned char>(script[1]);
        std::string text(script.substr(2, length));
        for (char& c : text)
            c = static_cast<char>(c ^ ScriptMask);
        records.emplace_back(script[0], text);
        script.remove_prefix(std::min<std::size_t>(script.size(), 2 + length));
    }
    return records;
}

TEST(WriteTransferFiles, TheBinaryDialScriptHoldsOneMaskedRecordPerStep)
{
    WODefaults form;
    form.SetWorkingDirectory(test::Scratch("Work").string());
    std::filesystem::create_directories(test::Scratch("Work"));
    form.Transfer() = ModemSettings();
    ASSERT_EQ(form.WriteTransferFiles(), S_OK);
    const std::string script = test::Slurp(test::Scratch("Work/pqzmodem.scr"));
    ASSERT_EQ(script.substr(0, 11), std::string("\x01\x00\x00\x00PQZMSCR", 11));
    EXPECT_NE(script.find(EncodeScriptRecord(5, "12345")), std::string::npos);
    EXPECT_EQ(script.find("12345"), std::string::npos) << "the digits are masked";
    EXPECT_EQ(script.find("secret"), std::string::npos);
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "150"},   {3, "5"},      {5, "12345"}, {4, "Logging on to Acme Prints"},
        {6, "ame"},   {7, "first"},  {6, "ame"},   {7, "last"},
        {6, "sword"}, {8, "secret"}, {6, ">"}};
    EXPECT_EQ(Records(std::string_view(script).substr(11)), expected);
}

TEST(ScriptRecord, OnlyTheScriptsTypesHaveRecords)
{
    EXPECT_EQ(EncodeScriptRecord(5, "12"),
              std::string("\x05\x02") + char('1' ^ ScriptMask) + char('2' ^ ScriptMask));
    EXPECT_EQ(DecodeScriptRecord(5, EncodeScriptRecord(5, "12")), "12");
    EXPECT_EQ(EncodeScriptRecord(1, "12"), "");
    EXPECT_EQ(EncodeScriptRecord(9, "12"), "");
    EXPECT_EQ(DecodeScriptRecord(0, EncodeScriptRecord(5, "12")), "");
}

// With scrambling on, the four modem texts are stored as records and read back as texts; a file
// of an earlier version, which stored them plain, reads as it stands.
TEST(WocPqzInfo, ScrambledModemTextsReadBackAsTyped)
{
    FormXml xml;
    const WocPqzInfo written = ModemSettings();
    ASSERT_EQ(written.Write(xml, false), S_OK);
    std::string stored;
    ASSERT_EQ(xml.ReadBytes("/ROOT/PQZ_INFO/VAL", "MODEM_COMPANY", stored), S_OK);
    EXPECT_EQ(stored, EncodeScriptRecord(4, "Acme Prints"));
    WocPqzInfo read;
    ASSERT_EQ(read.Read(xml), S_OK);
    EXPECT_EQ(std::tie(read.modemCompany, read.modemServerPhone, read.modemLoginFirst,
                       read.modemLoginLast, read.modemPassword),
              std::tie(written.modemCompany, written.modemServerPhone, written.modemLoginFirst,
                       written.modemLoginLast, written.modemPassword));

    // A file of an earlier version: its password is a record of its own, not protected.
    FormXml older;
    ASSERT_EQ(written.Write(older, false), S_OK);
    ASSERT_EQ(older.Open("/ROOT/PQZ_INFO/VAL"), S_OK);
    older.WriteBytes("MODEM_LOGIN_PASSWORD", EncodeScriptRecord(8, "old secret"));
    ASSERT_EQ(read.Read(older), S_OK);
    EXPECT_EQ(read.modemPassword, "old secret");
    EXPECT_EQ(read.modemServerPhone, "12345");

    // One that stored the texts plain although scrambling was on.
    WocPqzInfo plain = written;
    plain.modemEncrypt = 0;
    FormXml unscrambled;
    ASSERT_EQ(plain.Write(unscrambled, false), S_OK);
    ASSERT_EQ(unscrambled.Open("/ROOT/PQZ_INFO/VAL"), S_OK);
    unscrambled.WriteInt("MODEM_ENCRYPT", 1);
    ASSERT_EQ(read.Read(unscrambled), S_OK);
    EXPECT_EQ(read.modemCompany, "Acme Prints");
    EXPECT_EQ(read.modemLoginFirst, "first");
    EXPECT_EQ(read.modemPassword, "secret");
}

} // namespace
} // namespace orderforms
