// Secured documents, judged by an outside implementation of the cipher.
#include "platform/files.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "rzm/cipher/key_token.h"
#include "rzm/cipher/rc4.h"
#include "rzm/container/document_core.h"
#include "rzm/container/rzm_document.h"
#include "rzm/startup/library_state.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <zlib.h>

namespace {

constexpr const char* Security = "0a1b2c3d-4e5f-4061-8273-8495a6b7c8d9";

platform::Bytes Lines(std::size_t size)
{
    platform::Bytes bytes(size);
    for (std::size_t n = 0; n < size; ++n)
        bytes[n] = static_cast<std::uint8_t>("PU0,0;PD400,400;\n"[n % 17]);
    return bytes;
}

bool Contains(const platform::Bytes& haystack, std::string_view needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

TEST(Cipher, OutsideRc4WithTheMd5OfThePasswordRecoversASecuredDrawing)
{
    const std::string path = test::Scratch("secured.rzm").string();
    const std::string password = "Sesame-4711";
    const platform::Bytes drawing = Lines(50'000);
    {
        CRZM document(path.c_str(), password.c_str(), 1);
        ASSERT_EQ(document.SetSecurityGUID(Security), 1);
        ASSERT_EQ(document.SetDrawing(0, nullptr, drawing.data(), drawing.size(), 1, 1), 1);
        ASSERT_EQ(document.SetDrawingName(0, "plan.plt"), 1);
        ASSERT_EQ(document.Close(), 1);
    }
    EXPECT_FALSE(CRZM(path.c_str(), nullptr, 0).m_bOpen);
    EXPECT_FALSE(CRZM(path.c_str(), "sesame-4711", 0).m_bOpen);

    CRZM document(path.c_str(), password.c_str(), 0);
    ASSERT_TRUE(document.m_bOpen);
    const tagRZMDrawing* record = document.DrawingData(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Encryption, 1);
    const platform::Bytes file = platform::ReadFile(path);
    const std::size_t start = document.Core().pages[0].Offset + record->Offset + 24;
    const platform::Bytes header(file.begin() + start, file.begin() + start + record->HeaderSize);
    const platform::Bytes stored(file.begin() + start + record->HeaderSize,
                                 file.begin() + document.Core().pages[0].Offset + record->Offset +
                                     record->BlockSize);

    const auto storedPath = test::Scratch("stored.bin").string();
    const auto plainPath = test::Scratch("plain.bin").string();
    platform::ReplaceFile(storedPath, stored);
    std::string key;
    for (std::uint8_t byte : rzm::Md5Of(password))
        key += fmt::format("{:02x}", byte);
    const auto result =
        platform::RunProgram({"openssl",
                              {"enc", "-d", "-rc4", "-K", key, "-nosalt", "-provider", "legacy",
                               "-provider", "default", "-in", storedPath, "-out", plainPath}});
    ASSERT_TRUE(result.Succeeded()) << result.errorOutput;
    const platform::Bytes deflated = platform::ReadFile(plainPath);
    platform::Bytes inflated(drawing.size());
    uLongf size = inflated.size();
    ASSERT_EQ(uncompress(inflated.data(), &size, deflated.data(), deflated.size()), Z_OK);
    EXPECT_EQ(size, drawing.size());
    EXPECT_EQ(inflated, drawing);

    // The headers are enciphered too, and the password is in none of it.
    EXPECT_FALSE(Contains(file, "plan.plt"));
    platform::Bytes opened = header;
    rzm::ApplyRc4(rzm::DefaultHeaderPassPhrase, opened);
    EXPECT_TRUE(Contains(opened, "plan.plt"));
    EXPECT_FALSE(Contains(file, password));
    EXPECT_FALSE(Contains(opened, password));
}

TEST(Cipher, PasswordRecordsNeedASecurityGuidAndAShortKey)
{
    const std::string path = test::Scratch("record.rzm").string();
    CRZM document(path.c_str(), "pw", 1);
    EXPECT_EQ(document.EncryptPassword("key", 7), 0)
        << "nil security GUID: the record would be plain";
    ASSERT_EQ(document.SetSecurityGUID(Security), 1);
    EXPECT_EQ(document.EncryptPassword(std::string(33, 'k').c_str(), 7), 0);
    EXPECT_EQ(document.EncryptPassword("", 7), 0);
    ASSERT_EQ(document.EncryptPassword(std::string(32, 'k').c_str(), 7), 1);
    EXPECT_EQ(document.RZMHasPassword(), 1);
    EXPECT_EQ(document.DecryptPassword("other"), 0);
    EXPECT_EQ(document.DecryptPassword(std::string(32, 'k').c_str()), 1);
    EXPECT_EQ(document.Core().Password(), "pw");
    CRZM longer(test::Scratch("long.rzm").string().c_str(), std::string(33, 'p').c_str(), 1);
    ASSERT_EQ(longer.SetSecurityGUID(Security), 1);
    EXPECT_EQ(longer.EncryptPassword("key", 0), 0);
}

TEST(Cipher, TheNilGuidIsRefusedWhileBlocksAreEnciphered)
{
    const std::string path = test::Scratch("nil.rzm").string();
    const platform::Bytes data = Lines(100);
    CRZM document(path.c_str(), "pw", 1);
    ASSERT_EQ(document.SetSecurityGUID(Security), 1);
    EXPECT_EQ(document.SetSecurityGUID("00000000-0000-0000-0000-000000000000"), 1)
        << "nothing enciphered yet";
    ASSERT_EQ(document.SetSecurityGUID(Security), 1);
    ASSERT_EQ(document.SetUserBlock("u", nullptr, data.data(), data.size(), 0, 1), 1);
    EXPECT_EQ(document.SetSecurityGUID("00000000-0000-0000-0000-000000000000"), 0);
    EXPECT_STREQ(document.GetSecurityGUID(), Security);
}

TEST(Cipher, TokensStartWithFourZeroDigits)
{
    for (int n = 0; n < 20; ++n) {
        const rzm::KeyToken token = rzm::MakeKeyToken("");
        EXPECT_EQ(std::string(token.begin(), token.begin() + 4), "0000");
        EXPECT_TRUE(rzm::KeyTokenMatches(rzm::MakeKeyToken("pw"), "pw"));
    }
}

} // namespace

namespace {

TEST(Cipher, TheHeaderPassPhraseIsASetting)
{
    platform::RegistryKey(platform::RegistryRoot::LocalMachine, R"(SOFTWARE\Quorrel\Hollenby\RZM\)")
        .WriteString("HeaderPassPhrase", "Another phrase");
    const std::string path = test::Scratch("phrase.rzm").string();
    {
        CRZM document(path.c_str(), "pw", 1);
        ASSERT_EQ(document.SetSecurityGUID(Security), 1);
        ASSERT_EQ(document.SetRedLine(0, 0, nullptr, reinterpret_cast<const std::uint8_t*>("PD;"),
                                      3, 0, 1),
                  1);
        ASSERT_EQ(document.SetRedLineAuthor(0, 0, "Reviewer"), 1);
    }
    CRZM document(path.c_str(), "pw", 0);
    std::uint32_t size = 0;
    std::uint8_t* stored = document.GetRedLineHeader(0, 0, nullptr, &size);
    ASSERT_NE(stored, nullptr);
    platform::Bytes header(stored, stored + size);
    CRZM::RZMFree(stored);
    EXPECT_EQ(rzm::HeaderPassPhrase(), "Another phrase");
    EXPECT_FALSE(Contains(header, "Reviewer"));
    rzm::ApplyRc4("Another phrase", header);
    EXPECT_TRUE(Contains(header, "Reviewer"));
    EXPECT_STREQ(document.GetRedLineAuthor(0, 0), "Reviewer");
}

} // namespace
