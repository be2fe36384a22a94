#include "prefhost/proxy/proxy_values.h"

#include "platform/hex.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace prefhost::proxy {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

RegistryKey Key(std::string_view path = ProxyKey)
{
    return RegistryKey(RegistryRoot::LocalMachine, path);
}

void MakeRegistryReadOnly()
{
    std::filesystem::permissions(platform::StationFolder() + "/registry.txt",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
}

/// Bytes above 127 that are no valid UTF-8, as an older station may have stored them.
const std::string PasswordWithHighBytes = "p\xE4ss\xFF w\xF6rd";

TEST(ProxyValues, SavedValuesReadBackFromARegistryThatMayNotBeChanged)
{
    const ProxyValues saved{ProxyType::Named, true,           "proxy.example",
                            "8080",           R"(Shop\anna)", PasswordWithHighBytes};
    ASSERT_EQ(WriteProxyValues(saved), platform::S_OK);
    MakeRegistryReadOnly();
    ASSERT_FALSE(platform::RegistryWritable());

    ProxyValues read;
    EXPECT_EQ(ReadProxyValues(read), platform::S_OK);
    EXPECT_EQ(read, saved);
    EXPECT_EQ(WriteProxyValue(value::Address, "other"), platform::E_ACCESSDENIED);
    EXPECT_EQ(WriteProxyValues(saved), platform::E_ACCESSDENIED);
}

TEST(ProxyValues, AMissingKeyGivesTheDefaults)
{
    ProxyValues read{ProxyType::Direct, true, "stale", "1", "stale", "stale"};
    EXPECT_EQ(ReadProxyValues(read), platform::S_OK);
    EXPECT_EQ(read, ProxyValues{});
    EXPECT_EQ(read.type, ProxyType::System);
    std::string text = "kept";
    EXPECT_EQ(ReadProxyValue(value::Address, text), platform::HResultFromWin32(2));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(Key().Exists()) << "reading made the key";
}

TEST(ProxyValues, BothOlderPasswordFormsAreReadAndTheClearOneGoesAtTheNextSave)
{
    const std::string scrambled = ScrambleBytes(PasswordWithHighBytes);
    ASSERT_NE(scrambled, PasswordWithHighBytes);
    EXPECT_EQ(ScrambleBytes(scrambled), PasswordWithHighBytes);

    Key().WriteString(value::Password, scrambled);
    ProxyValues read;
    EXPECT_EQ(ReadProxyValues(read), platform::S_OK);
    EXPECT_EQ(read.password, PasswordWithHighBytes);

    // The hexadecimal form of Password2 comes before Password.
    Key().WriteString(value::Password2, platform::ToHex(platform::AsBytes(ScrambleBytes("hex"))));
    EXPECT_EQ(ReadProxyValues(read), platform::S_OK);
    EXPECT_EQ(read.password, "hex");

    read.type = ProxyType::Direct;
    ASSERT_EQ(WriteProxyValues(read), platform::S_OK);
    EXPECT_FALSE(Key().Read(value::Password));
    const auto stored = Key().Read(value::Password2);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(std::holds_alternative<platform::Bytes>(*stored)) << "not the protected form";
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(platform::StationFolder()))
        if (file.is_regular_file()) {
            const std::string content = test::Slurp(file.path());
            EXPECT_EQ(content.find("hex"), std::string::npos) << file.path();
            EXPECT_EQ(content.find(platform::ToHex(platform::AsBytes(ScrambleBytes("hex")))),
                      std::string::npos)
                << file.path();
        }
    EXPECT_EQ(ReadProxyValues(read), platform::S_OK);
    EXPECT_EQ(read.password, "hex");
}

TEST(ProxyValues, TheScramblingByteIsASetting)
{
    const std::string before = ScrambleBytes("a");
    RegistryKey(RegistryRoot::LocalMachine, CommonKey).WriteDword(ScrambleByteValue, 0x20);
    EXPECT_EQ(ScrambleBytes("a"), "A");
    EXPECT_NE(before, "A");
}

TEST(ProxyValues, EachValueFallsBackOnTheOlderPlace)
{
    Key(OlderProxyKey).WriteString(value::Address, "older.example");
    Key(OlderProxyKey).WriteString(value::ProxyType, "1");
    Key().WriteString(value::ProxyType, "0");
    ProxyValues read;
    EXPECT_EQ(ReadProxyValues(read), platform::S_OK);
    EXPECT_EQ(read.address, "older.example");
    EXPECT_EQ(read.type, ProxyType::Direct);
}

TEST(ProxyValues, ValuesOfTheWrongKindOrSizeAreNotTakenAsText)
{
    Key().WriteDword(value::Address, 7);
    Key().WriteString(value::Username, std::string(LongestValue + 1, 'u'));
    std::string text;
    EXPECT_EQ(ReadProxyValue(value::Address, text), NotAText);
    EXPECT_EQ(ReadProxyValue(value::Username, text), platform::HResultFromWin32(234));

    ProxyValues read;
    EXPECT_EQ(ReadProxyValues(read), platform::HResultFromWin32(234)) << "a cut user name";
    EXPECT_EQ(read.address, "") << "a number is no address";

    // A password protected on another station cannot be read here, and is not taken as empty.
    Key().WriteString(value::Username, "u");
    Key().Write(value::Password2, platform::Bytes{1, 2, 3, 4});
    EXPECT_TRUE(platform::Failed(ReadProxyValues(read)));
}

TEST(ProxyValues, EveryResultMustBeGiven)
{
    ProxyType type{};
    bool authentication = false;
    std::string address, port, user;
    EXPECT_EQ(ReadProxyValues(&type, &authentication, &address, &port, &user, nullptr),
              platform::E_INVALIDARG);
}

} // namespace
} // namespace prefhost::proxy
