#include "netpublish/classes.h"
#include "netpublish/errors.h"
#include "netpublish/help.h"
#include "netpublish/html_file.h"
#include "netpublish/install_folder.h"
#include "netpublish/opener.h"
#include "netpublish/resources.h"
#include "netpublishl/netpublishl.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace netpublish {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

TEST(NetPublishLibrary, RegistersOnAFirstStartAndUnloadsWithNoObjectAlive)
{
    const auto library = platform::Module::Load("NetPublish");
    ASSERT_TRUE(library);
    using Call = platform::HRESULT();
    auto* registerServer = library->Find<Call>("DllRegisterServer");
    auto* unregisterServer = library->Find<Call>("DllUnregisterServer");
    auto* canUnloadNow = library->Find<Call>("DllCanUnloadNow");
    ASSERT_TRUE(registerServer && unregisterServer && canUnloadNow);

    const RegistryKey typeLib(RegistryRoot::ClassesRoot, R"(TypeLib\)" + LibId.ToBracedString());
    ASSERT_EQ(registerServer(), platform::S_OK);
    ASSERT_EQ(registerServer(), platform::S_OK);
    EXPECT_EQ(typeLib.SubKeyNames(), std::vector<std::string>{"1.4"});
    EXPECT_EQ(typeLib.SubKey("1.4").ReadString(""), "NetPublish 1.4 Type Library");
    EXPECT_EQ(canUnloadNow(), platform::S_OK);

    EXPECT_EQ(unregisterServer(), platform::S_OK);
    EXPECT_FALSE(typeLib.Exists());
}

TEST(NetPublishLibrary, ACancelIsASuccessOnlyAtThePublicBoundary)
{
    EXPECT_TRUE(platform::Failed(NETPUB_E_ABORTWIZARD));
    EXPECT_EQ(PublicResult(NETPUB_E_ABORTWIZARD), NETPUB_S_CANCELWIZARD);
    EXPECT_TRUE(platform::Succeeded(NETPUB_S_CANCELWIZARD));
    EXPECT_EQ(PublicResult(NETPUB_E_RZM_ERROR), NETPUB_E_RZM_ERROR);
    // Kept as they are stored: both carry the failure bit.
    EXPECT_TRUE(platform::Failed(NETPUB_S_ZEROSIZEPEN) && platform::Failed(NETPUB_S_PENSAFEARRAY));
}

TEST(InstallFolder, IsTheRecordedFolderElseTheProgramFolder)
{
    EXPECT_EQ(InstallFolder(), platform::ProgramFolder());

    const std::string partner = ::test::Scratch("partner").string();
    RegistryKey(RegistryRoot::LocalMachine, PartnerFolderKey).WriteString("Common", partner + "/");
    EXPECT_EQ(InstallFolder(), partner);

    const std::string common = ::test::Scratch("common").string();
    RegistryKey(RegistryRoot::LocalMachine, CommonFolderKey).WriteString("Common", common);
    EXPECT_EQ(InstallFolder(), common);
}

TEST(Resources, TextsComeFromTheResourceLibraryWithTheirInserts)
{
    const platform::Message warning = Text(netpubtext::StampWarning, 3, "Plan A");
    EXPECT_EQ(warning.number, 161u);
    EXPECT_NE(warning.text.find("3 stamp"), std::string::npos) << warning.text;
    EXPECT_NE(warning.text.find("\"Plan A\""), std::string::npos) << warning.text;
    EXPECT_FALSE(ResourceText(1));
}

TEST(Help, AFirstStartShowsEachTopicAsALocalPage)
{
    for (const std::uint32_t topic :
         {help::ConnectionHelp, help::Navigation, help::Login, help::NavigationOptions}) {
        SCOPED_TRACE(topic);
        const test::RecordingOpener opener;
        ASSERT_EQ(ShowHelpContext(HelpBook, topic, true), platform::S_OK);
        const auto arguments = opener.Arguments();
        ASSERT_TRUE(arguments);
        ASSERT_EQ(arguments->size(), 1u);
        EXPECT_TRUE(arguments->front().starts_with(platform::ProgramFolder() + "/ravazozazud/"))
            << arguments->front();
        EXPECT_NE(::test::Slurp(arguments->front()).find("<h1>"), std::string::npos);
        std::filesystem::remove(::test::Scratch("opener.log"));
    }
}

TEST(Help, AMissingBookOrTopicStartsNothing)
{
    const test::RecordingOpener opener;
    EXPECT_EQ(ShowHelpContext(HelpBook, 9999, true), platform::E_FAIL);

    RegistryKey(RegistryRoot::LocalMachine, CommonFolderKey)
        .WriteString("Common", ::test::Scratch("empty").string());
    std::filesystem::create_directories(::test::Scratch("empty"));
    EXPECT_EQ(ShowHelpContext(HelpBook, help::Navigation, true), platform::E_FAIL);

    // A book whose page would lie outside its folder.
    const auto book = ::test::WriteScratch("book/book.idi", "[Topics]\n201=../secret.html\n");
    ::test::WriteScratch("secret.html", "<p>");
    EXPECT_EQ(ShowHelpContext(book.string(), 201, false), platform::E_FAIL);
    EXPECT_FALSE(opener.Arguments(std::chrono::milliseconds(300)));
}

TEST(OpenHtmlFile, HandsThePathOverAsOneArgumentThatNoShellSees)
{
    const std::string path =
        ::test::WriteScratch("a b; touch pwned $(touch pwned2) 'q\".html", "<p>").string();
    const test::RecordingOpener opener;
    ASSERT_EQ(OpenHtmlFile(path), platform::S_OK);
    const auto arguments = opener.Arguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, std::vector<std::string>{path});
    EXPECT_FALSE(std::filesystem::exists("pwned") || std::filesystem::exists("pwned2"));
}

TEST(OpenHtmlFile, AnAddressStaysAsItIs)
{
    const test::RecordingOpener opener;
    ASSERT_EQ(OpenHtmlFile("https://service.example/help?a=1&b=2"), platform::S_OK);
    EXPECT_EQ(opener.Arguments(), std::vector<std::string>{"https://service.example/help?a=1&b=2"});
}

} // namespace
} // namespace netpublish
