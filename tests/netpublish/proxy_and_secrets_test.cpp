#include "netpublish/protected_store.h"
#include "netpublish/proxy_settings.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "prefhost/proxy/proxy_values.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace netpublish {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

void MakeRegistryReadOnly()
{
    std::filesystem::permissions(platform::StationFolder() + "/registry.txt",
                                 std::filesystem::perms::owner_read);
    ASSERT_FALSE(platform::RegistryWritable());
}

struct ProxyRead {
    std::int32_t type = -1;
    std::int32_t authentication = -1;
    std::string address, port, user, password;
    platform::HRESULT result =
        ReadProxySettingsW(&type, &authentication, &address, &port, &user, &password);
};

TEST(ReadProxySettingsW, GivesTheValuesAsTheProxySettingsProgramWroteThem)
{
    using namespace prefhost::proxy;
    ASSERT_EQ(WriteProxyValues(
                  {ProxyType::Named, true, "proxy.shop", "3128", R"(Shop\anna)", "s\u00e9cret"}),
              platform::S_OK);
    const ProxyRead read;
    EXPECT_EQ(read.result, platform::S_OK);
    EXPECT_EQ(read.type, 1);
    EXPECT_EQ(read.authentication, 1);
    EXPECT_EQ(read.address, "proxy.shop");
    EXPECT_EQ(read.port, "3128");
    EXPECT_EQ(read.user, R"(Shop\anna)");
    EXPECT_EQ(read.password, "s\u00e9cret");

    // An older station kept its texts in its code page.
    RegistryKey(RegistryRoot::LocalMachine, ProxyKey).WriteString(value::Username, "J\xFCrgen");
    EXPECT_EQ(ProxyRead().user, "J\u00fcrgen");
}

TEST(ReadProxySettingsW, PassesTheReadersFailureOnWithWhatItRead)
{
    using namespace prefhost::proxy;
    EXPECT_EQ(ReadProxySettingsW(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              platform::E_INVALIDARG);
    const ProxyRead defaults;
    EXPECT_EQ(defaults.result, platform::S_OK);
    EXPECT_EQ(defaults.type, 2);
    EXPECT_EQ(defaults.authentication, 0);

    const RegistryKey key(RegistryRoot::LocalMachine, ProxyKey);
    key.WriteString(value::Address, "proxy.shop");
    key.WriteString(value::ReqAuth, "1");
    key.Write(value::Password2, platform::Bytes{1, 2, 3}); // protected on another station
    const ProxyRead read;
    EXPECT_TRUE(platform::Failed(read.result));
    EXPECT_EQ(read.address, "proxy.shop");
    EXPECT_EQ(read.password, "");
}

TEST(ProtectedStore, KeepsSecretsProtectedAndGivesThemBackInBuffers)
{
    ProtectedStore store;
    ASSERT_EQ(store.StorePrivateData("netpub:anna@service.example", "0123456789"), platform::S_OK);
    const auto stored = RegistryKey(RegistryRoot::LocalMachine, PrivateDataKey)
                            .ReadString("netpub:anna@service.example");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find("0123456789"), std::string::npos) << "stored in the clear";

    struct Case {
        bool withBuffer;
        std::size_t length;
        std::string value;
        std::size_t lengthAfter;
    };
    const Case cases[] = {
        {true, 4, "012", 4},
        {false, 4, "untouched", 11},
        {true, 64, "0123456789", 11},
        {true, 1, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string value = "untouched";
        std::size_t length = c.length;
        EXPECT_EQ(store.RetrievePrivateData("netpub:anna@service.example",
                                            c.withBuffer ? &value : nullptr, length),
                  platform::S_OK);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(length, c.lengthAfter);
    }

    // Lengths count characters, and a cut never splits one.
    ASSERT_EQ(store.StorePrivateData("accents", "\u00e9t\u00e9"), platform::S_OK);
    std::string value;
    std::size_t length = 0;
    EXPECT_EQ(store.RetrievePrivateData("accents", nullptr, length), platform::S_OK);
    EXPECT_EQ(length, 4u);
    length = 2;
    EXPECT_EQ(store.RetrievePrivateData("accents", &value, length), platform::S_OK);
    EXPECT_EQ(value, "\u00e9");
}

TEST(ProtectedStore, AMissingOrForeignSecretFailsAndLeavesTheBufferAlone)
{
    ProtectedStore store;
    std::string value = "untouched";
    std::size_t length = 8;
    EXPECT_EQ(store.RetrievePrivateData("nobody", &value, length), PrivateDataNotFound);

    ASSERT_EQ(store.StorePrivateData("anna", "secret"), platform::S_OK);
    // A new station key: what the old one protected can no longer be read.
    std::filesystem::remove(platform::StationFolder() + "/secret.key");
    EXPECT_EQ(store.RetrievePrivateData("anna", &value, length), PrivateDataNotOurs);
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(length, 8u);
}

TEST(ProtectedStore, DeletingFailsVisiblyWhenTheRegistryMayNotChange)
{
    ProtectedStore store;
    ASSERT_EQ(store.StorePrivateData("anna", "secret"), platform::S_OK);
    EXPECT_EQ(store.DeletePrivateData(""), platform::E_INVALIDARG);
    MakeRegistryReadOnly();
    EXPECT_EQ(store.DeletePrivateData("anna"), platform::E_ACCESSDENIED);
    EXPECT_EQ(store.StorePrivateData("anna", "other"), platform::E_ACCESSDENIED);
    std::string value;
    EXPECT_EQ(store.RetrievePrivateData("anna", value), platform::S_OK);
    EXPECT_EQ(value, "secret");

    std::filesystem::permissions(platform::StationFolder() + "/registry.txt",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write);
    EXPECT_EQ(store.DeletePrivateData("anna"), platform::S_OK);
    EXPECT_EQ(store.RetrievePrivateData("anna", value), PrivateDataNotFound);
}

TEST(ProtectedStore, StaysUnavailableOnceTheStationKeyCouldNotBeMade)
{
    const std::string keyPath = platform::StationFolder() + "/secret.key";
    std::filesystem::create_directories(keyPath + "/in the way");
    ProtectedStore store;
    EXPECT_EQ(store.BindProtectedStore(), platform::E_NOTIMPL);
    std::filesystem::remove_all(keyPath);
    EXPECT_EQ(store.BindProtectedStore(), platform::E_NOTIMPL);
    EXPECT_EQ(store.StorePrivateData("anna", "secret"), platform::E_NOTIMPL);
    EXPECT_FALSE(std::filesystem::exists(keyPath));

    EXPECT_EQ(ProtectedStore().BindProtectedStore(), platform::S_OK);
    EXPECT_EQ(std::filesystem::status(keyPath).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace
} // namespace netpublish
