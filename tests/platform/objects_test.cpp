#include "platform/class_table.h"
#include "platform/error_info.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "platform/variant.h"
#include "platform/win32_codes.h"
#include "sample_server/shapes.h"
#include "support/folders.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

using namespace sample;

TEST(Guid, TextAndStoredForms)
{
    constexpr Guid guid = Guid::Of("{61FC8F88-CB6C-4297-92F4-D75966D1E67A}");
    constexpr std::array<std::uint8_t, 16> stored = {0x88, 0x8F, 0xFC, 0x61, 0x6C, 0xCB,
                                                     0x97, 0x42, 0x92, 0xF4, 0xD7, 0x59,
                                                     0x66, 0xD1, 0xE6, 0x7A};
    EXPECT_EQ(guid.ToBytes(), stored);
    EXPECT_EQ(Guid::FromBytes(stored).ToString(), "61fc8f88-cb6c-4297-92f4-d75966d1e67a");
    for (const char* text :
         {"", "{}", "61fc8f88-cb6c-4297-92f4-d75966d1e67g", "61fc8f88+cb6c-4297-92f4-d75966d1e67a"})
        EXPECT_FALSE(Guid::Parse(text)) << text;
    EXPECT_NE(Guid::Generate(), Guid::Generate());
}

TEST(Objects, AnswerTheirInterfacesWithOneIdentityAndDieWithTheLastReference)
{
    Ptr<IShape> shape = CreateObject<Square>().As<IShape>();
    Ptr<IDispatch> dispatch = shape.As<IDispatch>();
    EXPECT_EQ(dispatch.As<ISquare>()->Corners(), 4);
    EXPECT_EQ(dispatch.As<IUnknown>(), shape.As<IUnknown>());
    EXPECT_FALSE(shape.As<IErrorInfo>());
    shape.Reset();
    EXPECT_EQ(liveObjectsOfModule, 1);
    dispatch.Reset();
    EXPECT_EQ(liveObjectsOfModule, 0);
}

TEST(Objects, ARegisteredLibraryServesItsClasses)
{
    const auto module = Module::Load("SAMPLESERVER.DLL");
    ASSERT_TRUE(module);
    const auto call = [&](const char* name) { return module->Find<HRESULT()>(name)(); };

    Ptr<IShape> shape;
    EXPECT_EQ(CreateInstance(SquareClsid, shape), REGDB_E_CLASSNOTREG);
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    // Registering again replaces the class key whole.
    const RegistryKey classKey(RegistryRoot::ClassesRoot, "CLSID\\" + SquareClsid.ToBracedString());
    classKey.SubKey("Stale").WriteString("", "left by an older build");
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    EXPECT_FALSE(classKey.SubKey("Stale").Exists());
    ASSERT_EQ(CreateInstance("sample.square", shape), S_OK);
    EXPECT_EQ(shape->Corners(), 4);
    Ptr<IErrorInfo> other;
    EXPECT_EQ(CreateInstance(SquareClsid, other), E_NOINTERFACE);
    EXPECT_EQ(call("DllCanUnloadNow"), S_FALSE);
    shape.Reset();
    EXPECT_EQ(call("DllCanUnloadNow"), S_OK);

    ASSERT_EQ(call("DllUnregisterServer"), S_OK);
    EXPECT_EQ(CreateInstance("Sample.Square.1", shape), CO_E_CLASSSTRING);
}

TEST(Objects, EachThreadHasItsOwnErrorRecordAndTakingClearsIt)
{
    SetErrorInfo(MakeErrorInfo("RZM", "The page is damaged."));
    std::thread([] { EXPECT_FALSE(TakeErrorInfo()); }).join();
    std::string description;
    TakeErrorInfo()->GetDescription(&description);
    EXPECT_EQ(description, "The page is damaged.");
    EXPECT_FALSE(TakeErrorInfo());
}

TEST(Modules, AreFoundByAnyOfTheirNamesAndOfferOnlyTheirOwnExports)
{
    const auto module = Module::Load("C:\\ShopFloor\\sampleserver.ocx");
    ASSERT_TRUE(module);
    EXPECT_TRUE(equivalent(test::BinaryPath("libSampleServer.so"), module->Path()));
    EXPECT_NE(module->Symbol("DllCanUnloadNow"), nullptr);
    EXPECT_EQ(module->Symbol("malloc"), nullptr);
    EXPECT_EQ(module->MessageText(7), "Cannot draw %1!s!");
    EXPECT_EQ(module->MessageText(8), std::nullopt);
    EXPECT_FALSE(Module::Load("Missing.dll"));
    EXPECT_FALSE(Module::Load(test::WriteScratch("libBroken.so", "text")));
}

TEST(Modules, MessageInsertsAndSystemTexts)
{
    const std::string inserts[] = {"a.plt", "%1"};
    EXPECT_EQ(FillInserts("%2 %1!s!, 5%% of %1!%0 cut", inserts), "%1 a.plt, 5% of a.plt!");
    EXPECT_EQ(FillInserts("%3", inserts), std::nullopt);
    EXPECT_EQ(SystemText(HResultFromWin32(Win32CodeFromErrno(ENOSPC))), "The disk is full.");
    EXPECT_LT(HResultFromWin32(Win32CodeFromErrno(0)), 0) << "a failure without errno";
    EXPECT_EQ(SystemText(0x80040201), std::nullopt);
}

TEST(Variant, Conversions)
{
    const std::tuple<Variant, HRESULT, std::int32_t> cases[] = {
        {{}, S_OK, 0},
        {true, S_OK, -1},
        {2.5, S_OK, 2},
        {" 3.5 ", S_OK, 4},
        {3e9, DISP_E_OVERFLOW, 9},
        {"x", DISP_E_TYPEMISMATCH, 9},
        {Variant::Null{}, DISP_E_TYPEMISMATCH, 9},
        {Variant::Array{1, 2}, DISP_E_TYPEMISMATCH, 9}};
    for (const auto& [value, result, number] : cases) {
        std::int32_t converted = 9;
        EXPECT_EQ(value.ConvertTo(converted), result);
        EXPECT_EQ(converted, number);
    }
    std::uint32_t index = 0;
    EXPECT_EQ(Variant(-1).ConvertTo(index), DISP_E_OVERFLOW);
    std::string text;
    EXPECT_EQ(Variant(4'000'000'000u).ConvertTo(text), S_OK);
    EXPECT_EQ(text, "4000000000");
}

} // namespace
} // namespace platform
