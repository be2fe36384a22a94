// The work-order library as the main program and the installation tools see it: loaded by name,
// its classes created by CLSID.
#include "orderforms/interfaces.h"
#include "platform/class_table.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "support/folders.h"
#include "support/no_access_override.h"
#include "support/recording_sink.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orderforms {
namespace {

namespace fs = std::filesystem;
using platform::S_OK;

constexpr const char* Pictures[] = {"logobitmap.gif", "logobitmap2.gif", "ss1.gif", "ss2.gif",
                                    "ss3.gif",        "ss4.gif",         "ss5.gif"};

HRESULT WorkOrderInit(const fs::path& folder, bool shortForm)
{
    const auto module = platform::Module::Load("OrderForms");
    EXPECT_TRUE(module);
    auto* init = module->Find<WorkOrderInitFunction>(WorkOrderInitName);
    EXPECT_TRUE(init);
    return init(folder.c_str(), shortForm ? 1 : 0);
}

std::string XPath(const fs::path& file, const std::string& expression)
{
    std::string result =
        test::Shell("xmllint --xpath '" + expression + "' '" + file.string() + "'");
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

// Everything a working directory holds, for comparing two states of it.
std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder))
        contents[entry.path().filename()] = test::Slurp(entry.path());
    return contents;
}

// A copy of the library in a folder without its language library; the rest is linked in.
TEST(WorkOrderInit, WithoutItsLanguageLibrarySaysWhichFileIsMissingUntilItIsBack)
{
    const fs::path bin = fs::path(test::BinaryPath("libOrderForms.so")).parent_path();
    const fs::path folder = test::Scratch("Installed Copy");
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(bin)) {
        const std::string name = entry.path().filename();
        if (name == "libOrderForms.so")
            fs::copy_file(entry.path(), folder / name);
        else if (name != "libYzoProtLang.so")
            fs::create_symlink(entry.path(), folder / name);
    }
    const auto module = platform::Module::Load((folder / "libOrderForms.so").string());
    ASSERT_TRUE(module);
    auto* init = module->Find<WorkOrderInitFunction>(WorkOrderInitName);
    ASSERT_TRUE(init);
    const fs::path work = test::Scratch("Work Orders");
    fs::create_directories(work);

    const test::RecordingSink sink;
    EXPECT_EQ(init(work.c_str(), 0), platform::E_FAIL);
    ASSERT_EQ(sink.Texts().size(), 1u);
    EXPECT_EQ(sink.Texts()[0], "Can't find " + (folder / "libYzoProtLang.so").string() + ".");
    EXPECT_FALSE(fs::exists(work / "WOINFO.XML"));
    const std::string log = test::Slurp(test::Scratch("../station/log/YzoProtErr.log"));
    EXPECT_NE(log.find("language.cpp("), std::string::npos) << "the failure is traced: " << log;

    fs::create_symlink(bin / "libYzoProtLang.so", folder / "libYzoProtLang.so");
    EXPECT_EQ(init(work.c_str(), 0), S_OK) << "the next call finds it";
    EXPECT_TRUE(fs::exists(work / "WOINFO.XML"));
}

TEST(WorkOrderInit, PreparesAnEmptyFolderOnceAndRefusesANewerForm)
{
    const fs::path folder = test::Scratch("Work Orders");
    fs::create_directories(folder);
    ASSERT_EQ(WorkOrderInit(folder, false), S_OK);

    const fs::path form = folder / "WOINFO.XML";
    EXPECT_EQ(XPath(form, "count(/ROOT/FRM_FLDS/*)"), "78");
    EXPECT_EQ(XPath(form, "count(/ROOT/FRM_FLDS/DUE_DATE/VAL/SUB)"), "3");
    EXPECT_EQ(XPath(form, "count(/ROOT/FRM_FLDS/DUE_TIME/VAL/SUB)"), "2");
    EXPECT_EQ(XPath(form, "string(/ROOT/FRM_FLDS/COMPANY/VAL/@MLEN)"), "40");
    EXPECT_EQ(XPath(form, "string(/ROOT/FRM_FLDS/DEL_ADD_PCODE/VAL/@MLEN)"), "9");
    EXPECT_EQ(XPath(form, "string(/ROOT/VERSION/@FM)"), "0");
    for (const char* picture : Pictures)
        EXPECT_TRUE(fs::exists(folder / picture)) << picture;
    const std::string guid = XPath(form, "string(/ROOT/VERSION/@GUID)");
    for (const char* page : {"ORDERFORM.HTML", "ORDERRECEIPT.HTML"}) {
        const std::string text = test::Slurp(folder / page);
        EXPECT_EQ(text.substr(0, text.find('\n')), guid) << page;
    }

    const auto prepared = Contents(folder);
    ASSERT_EQ(WorkOrderInit(folder, false), S_OK);
    EXPECT_EQ(Contents(folder), prepared) << "a second run changes nothing";

    test::Shell("sed -i 's/NUM=\"1\"/NUM=\"2\"/' '" + form.string() + "'");
    const std::string newer = test::Slurp(form);
    EXPECT_EQ(WorkOrderInit(folder, false), E_NEWER_FORM_FILE);
    EXPECT_EQ(test::Slurp(form), newer);
}

// A station that takes up a new build of the library serves its pages with that build's script;
// one that may only read the folder serves the pages that are there.
TEST(WorkOrderInit, PagesThatAnEarlierBuildWroteForTheFormAreWrittenAnew)
{
    const fs::path folder = test::Scratch("Work Orders");
    fs::create_directories(folder);
    ASSERT_EQ(WorkOrderInit(folder, false), S_OK);
    const auto prepared = Contents(folder);
    const auto writeEarlierPages = [&] {
        for (const char* page : {"ORDERFORM.HTML", "ORDERRECEIPT.HTML"}) {
            const std::string text = prepared.at(page);
            test::WriteScratch("Work Orders/" + std::string(page),
                               text.substr(0, text.find('\n') + 1) +
                                   "<HTML>an earlier page</HTML>\n");
        }
    };
    writeEarlierPages();
    ASSERT_EQ(WorkOrderInit(folder, false), S_OK);
    EXPECT_EQ(Contents(folder), prepared);

    writeEarlierPages();
    const auto earlier = Contents(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        const test::NoAccessOverride asAnOperator;
        EXPECT_EQ(WorkOrderInit(folder, false), S_OK);
    }
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(Contents(folder), earlier);
}

TEST(WorkOrderInit, RebuildsAFormOfTheOtherModeAndKeepsTheOldOneAside)
{
    const fs::path folder = test::Scratch("orders");
    fs::create_directories(folder);
    ASSERT_EQ(WorkOrderInit(folder, false), S_OK);
    const std::string fullForm = test::Slurp(folder / "WOINFO.XML");

    ASSERT_EQ(WorkOrderInit(folder, true), S_OK);
    EXPECT_EQ(XPath(folder / "WOINFO.XML", "string(/ROOT/VERSION/@FM)"), "1");
    EXPECT_EQ(test::Slurp(folder / "WOINFO.XML.old"), fullForm);

    ASSERT_EQ(WorkOrderInit(folder, false), S_OK);
    EXPECT_TRUE(fs::exists(folder / "WOINFO.XML.old1")) << "an earlier copy is never replaced";
    EXPECT_EQ(test::Slurp(folder / "WOINFO.XML.old"), fullForm);
}

TEST(WorkOrderInit, FailsForAFolderThatDoesNotExist)
{
    EXPECT_LT(WorkOrderInit(test::Scratch("missing/folder"), false), 0);
}

// The automation classes name the library's type library; the page handler has none.
TEST(OrderFormsLibrary, RegistersItsAutomationClassesWithTheirTypeLibrary)
{
    const auto module = platform::Module::Load("OrderForms");
    ASSERT_TRUE(module);
    using ServerFunction = HRESULT();
    ASSERT_EQ(module->Find<ServerFunction>("DllRegisterServer")(), S_OK);
    const auto typeLibOf = [](const platform::Guid& clsid) {
        return platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                                     "CLSID\\" + clsid.ToBracedString() + "\\TypeLib")
            .ReadString("");
    };
    for (const platform::Guid& clsid :
         {CLSID_KzwVuWorkOrder, CLSID_KzwVuJobInfo, CLSID_KzwVuDrawingInfo})
        EXPECT_EQ(typeLibOf(clsid), "{003CF1FD-D758-11D4-B8D9-00B0D0235AEF}") << clsid.ToString();
    EXPECT_EQ(typeLibOf(CLSID_YzoPlugProt), std::nullopt);
}

TEST(KzwVuWorkOrder, IsCreatedByItsClassAndGivesFieldTitles)
{
    const fs::path folder = test::Scratch("Orders");
    fs::create_directories(folder);
    platform::Ptr<IKzwVuWorkOrder> workOrder;
    ASSERT_EQ(platform::CreateInstance(CLSID_KzwVuWorkOrder, workOrder), S_OK);
    Variant title;
    EXPECT_EQ(workOrder->GetFieldName(std::uint32_t(0), &title), platform::E_UNEXPECTED);
    EXPECT_EQ(workOrder->put_ParentHWND(std::int32_t(5)), platform::E_INVALIDARG);
    EXPECT_EQ(workOrder->put_ParentHWND(std::uint32_t(5)), S_OK);
    ASSERT_EQ(workOrder->put_WorkingDirectory(folder.string()), S_OK);
    ASSERT_EQ(workOrder->put_FM("FALSE"), S_OK);
    ASSERT_EQ(workOrder->Validate(), S_OK);
    EXPECT_EQ(workOrder->GetFieldName(std::uint32_t(0), &title), S_OK);
    EXPECT_EQ(title, Variant("Company"));
    EXPECT_EQ(workOrder->GetFieldName(std::uint32_t(73), &title), platform::E_INVALIDARG);

    // An order that holds other choices than the form's defaults gets the defaults.
    platform::Ptr<IKzwVuJobInfo> jobInfo;
    ASSERT_EQ(platform::CreateInstance(CLSID_KzwVuJobInfo, jobInfo), S_OK);
    using Get = HRESULT (IKzwVuJobInfo::*)(Variant*);
    using Put = HRESULT (IKzwVuJobInfo::*)(const Variant&);
    const struct {
        Put put;
        Get get;
        const char* chosen;
        const char* defaultValue;
    } choices[] = {
        {&IKzwVuJobInfo::put_SetCount, &IKzwVuJobInfo::get_SetCount, "Use Sets Below",
         "Use Set Info"},
        {&IKzwVuJobInfo::put_ArchiveJob, &IKzwVuJobInfo::get_ArchiveJob, "Yes", "No"},
        {&IKzwVuJobInfo::put_MediaFormat, &IKzwVuJobInfo::get_MediaFormat, "Macintosh", "PC"},
    };
    for (const auto& choice : choices)
        ASSERT_EQ(((*jobInfo).*choice.put)(Variant(choice.chosen)), S_OK);
    Variant argument(jobInfo.As<platform::IUnknown>());
    ASSERT_EQ(workOrder->GetJobDefaults(&argument), S_OK);
    for (const auto& choice : choices) {
        Variant value;
        ASSERT_EQ(((*jobInfo).*choice.get)(&value), S_OK);
        EXPECT_EQ(value, Variant(choice.defaultValue)) << choice.chosen;
    }
}

TEST(WorkOrderInit, AFormFileThatCannotBeReadFailsAndStays)
{
    const fs::path folder = test::Scratch("orders");
    fs::create_directories(folder / "WOINFO.XML");
    EXPECT_LT(WorkOrderInit(folder, false), 0);
    EXPECT_TRUE(fs::is_directory(folder / "WOINFO.XML"));
    EXPECT_FALSE(fs::exists(folder / "WOINFO.XML.old"));
}

TEST(KzwVuWorkOrder, ValidatesInItsOwnFormWhateverAnotherObjectPut)
{
    const fs::path folder = test::Scratch("Orders");
    fs::create_directories(folder);
    platform::Ptr<IKzwVuWorkOrder> full, other;
    ASSERT_EQ(platform::CreateInstance(CLSID_KzwVuWorkOrder, full), S_OK);
    ASSERT_EQ(platform::CreateInstance(CLSID_KzwVuWorkOrder, other), S_OK);
    ASSERT_EQ(full->put_WorkingDirectory(folder.string()), S_OK);
    ASSERT_EQ(full->put_FM("FALSE"), S_OK);
    ASSERT_EQ(other->put_FM("TRUE"), S_OK);
    ASSERT_EQ(full->Validate(), S_OK);
    EXPECT_EQ(XPath(folder / "WOINFO.XML", "string(/ROOT/VERSION/@FM)"), "0");
    EXPECT_FALSE(fs::exists(folder / "WOINFO.XML.old")) << "nothing was rebuilt";
}

// Forms that name their entries wrongly are refused as they stand, never rebuilt over.
TEST(WorkOrderInit, RefusesAFormWhosePositionsOrGroupsAreWrong)
{
    for (const char* edit : {"s/IND=\"4\"/IND=\"3\"/g", "s/I43FM=\"5\"/I43FM=\"9\"/g",
                             "s/<SUB VAL=\"DUE_MONTH\"/<SUB VAL=\"DUE_DATE\"/g"}) {
        const fs::path folder = test::Scratch("orders");
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_EQ(WorkOrderInit(folder, false), S_OK);
        test::Shell(std::string("sed -i '") + edit + "' '" + (folder / "WOINFO.XML").string() +
                    "'");
        const std::string wrong = test::Slurp(folder / "WOINFO.XML");
        EXPECT_EQ(WorkOrderInit(folder, false), platform::E_INVALIDARG) << edit;
        EXPECT_EQ(test::Slurp(folder / "WOINFO.XML"), wrong) << edit;
        EXPECT_FALSE(fs::exists(folder / "WOINFO.XML.old")) << edit;
    }
}

// A group's child of a kind this station does not know ends the group's children; the form serves
// with the children before it.
TEST(WorkOrderInit, AGroupChildOfAnUnknownKindEndsItsGroupOnly)
{
    const fs::path folder = test::Scratch("orders");
    fs::create_directories(folder);
    ASSERT_EQ(WorkOrderInit(folder, false), S_OK);
    std::string form = test::Slurp(folder / "WOINFO.XML");
    const std::size_t day = form.find("<DUE_DAY>");
    ASSERT_NE(day, std::string::npos);
    const std::size_t type = form.find("TYPE=\"32\"", day);
    ASSERT_NE(type, std::string::npos);
    form.replace(type, 9, "TYPE=\"3\"");
    test::WriteScratch("orders/WOINFO.XML", form);
    fs::remove(folder / "ORDERFORM.HTML");
    ASSERT_EQ(WorkOrderInit(folder, false), S_OK);
    const std::string page = test::Slurp(folder / "ORDERFORM.HTML");
    EXPECT_NE(page.find("name=\"DUE_MONTH_VAL\""), std::string::npos);
    EXPECT_EQ(page.find("name=\"DUE_DAY_VAL\""), std::string::npos);
    EXPECT_EQ(page.find("name=\"DUE_YEAR_VAL\""), std::string::npos);
    EXPECT_NE(page.find("name=\"DUE_HOUR_VAL\""), std::string::npos) << "the next group is whole";
}

TEST(KzwVuWorkOrder, ReadsLongTitlesWhole)
{
    const fs::path folder = test::Scratch("Orders");
    fs::create_directories(folder);
    ASSERT_EQ(WorkOrderInit(folder, false), S_OK);
    const std::string title(700, 'T');
    test::Shell("sed -i 's/TTL=\"Company\"/TTL=\"" + title + "\"/' '" +
                (folder / "WOINFO.XML").string() + "'");
    platform::Ptr<IKzwVuWorkOrder> workOrder;
    ASSERT_EQ(platform::CreateInstance(CLSID_KzwVuWorkOrder, workOrder), S_OK);
    ASSERT_EQ(workOrder->put_WorkingDirectory(folder.string()), S_OK);
    ASSERT_EQ(workOrder->put_FM("FALSE"), S_OK);
    ASSERT_EQ(workOrder->Validate(), S_OK);
    Variant read;
    ASSERT_EQ(workOrder->GetFieldName(std::uint32_t(0), &read), S_OK);
    EXPECT_EQ(read, Variant(title));
}

} // namespace
} // namespace orderforms
