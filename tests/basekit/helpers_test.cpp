#include "basekit/basekit.h"
#include "platform/bytes.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <random>

namespace {

constexpr auto User = platform::RegistryRoot::CurrentUser;

TEST(Checksums, AgreeWithZlibWholeAndInPieces)
{
    std::uint32_t crc = 1;
    EXPECT_EQ(CRC32_Calculate("abc", 3, &crc), 0x352441C2u);
    EXPECT_EQ(crc, 0x352441C2u);
    EXPECT_EQ(CRC32_Calculate(nullptr, 0, &crc), 0u);
    EXPECT_EQ(CheckSum32("\xFF\xFF", 2), 510u);

    platform::Bytes data(5000);
    std::ranges::generate(data, std::mt19937());
    crc = 0xFFFFFFFF;
    CRC32_Update(data.data(), 1234, &crc);
    CRC32_Update(nullptr, 0, &crc);
    CRC32_Update(data.data(), -5, &crc);
    CRC32_Update(data.data() + 1234, 5000 - 1234, &crc);
    EXPECT_EQ(~crc, crc32(0, data.data(), 5000));
}

TEST(Identifiers, AreNewAndCutToTheBuffer)
{
    char text[41];
    ASSERT_TRUE(GenerateStringGUID(text, sizeof text));
    EXPECT_THAT(text, testing::MatchesRegex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"));
    ASSERT_TRUE(GenerateStringGUID(text, 10));
    EXPECT_THAT(text, testing::MatchesRegex("[0-9a-f]{8}-"));

    std::uint32_t first = 0, second = 0;
    ASSERT_TRUE(GenerateID(&first) && GenerateID(&second));
    EXPECT_NE(first, second);
}

TEST(Dates, ConvertInWholeSecondsAndGiveZeroOnFailure)
{
    constexpr std::uint64_t Noon1970 = 116'444'736'000'000'000 + 432'000'000'000;
    platform::FileTime time{Noon1970 + 4'000'000};
    double date = 0;
    ASSERT_TRUE(FileTimeToVariantTime(&time, &date));
    EXPECT_EQ(date, 25569.5);
    ASSERT_TRUE(VariantTimeToFileTime(&date, &time));
    EXPECT_EQ(time.ticks, Noon1970);

    date = -200'000; // before 1601
    EXPECT_FALSE(VariantTimeToFileTime(&date, &time));
    EXPECT_EQ(time.ticks, 0u);
    time.ticks = ~0ull;
    EXPECT_FALSE(FileTimeToVariantTime(&time, &date));
    EXPECT_EQ(date, 0.0);
}

TEST(RegistryValues, TheLastComponentOfThePathNamesTheValue)
{
    ASSERT_TRUE(SetStringToRegistry(User, R"(A\B\Name)", "text"));
    ASSERT_TRUE(SetStringToRegistry(User, R"(A\B\)", "default"));
    ASSERT_TRUE(SetDWORDToRegistryW(User, u"Top", 7));
    EXPECT_FALSE(SetDWORDToRegistry(User, nullptr, 7));

    EXPECT_EQ(platform::RegistryKey(User, R"(A\B)").ReadString("Name"), "text");
    EXPECT_EQ(platform::RegistryKey(User, R"(A\B)").ReadString(""), "default");
    std::uint32_t number = 0;
    EXPECT_TRUE(GetDWORDFromRegistry("", "Top", &number, User));
    EXPECT_EQ(number, 7u);
    EXPECT_FALSE(GetDWORDFromRegistryW(u"A\\B", u"Name", &number, User));
}

TEST(RegistryValues, SizesCountBytesWithTheTerminator)
{
    ASSERT_TRUE(SetStringToRegistryW(User, u"A\\Name", u"Größe"));
    char16_t wide[6];
    std::uint32_t size = sizeof wide - 1;
    EXPECT_FALSE(GetStringFromRegistryW(u"A", u"Name", wide, &size, User));
    ASSERT_EQ(size, sizeof wide);
    ASSERT_TRUE(GetStringFromRegistryW(u"A", u"Name", wide, &size, User));
    EXPECT_EQ(std::u16string(wide), u"Größe");

    char narrow[12];
    ASSERT_TRUE(GetStringFromRegistry("A", "Name", narrow, &size, User));
    EXPECT_STREQ(narrow, "Größe");
    EXPECT_EQ(size, 8u);
}

} // namespace
