#include "controllerlink/codes.h"
#include "controllerlink/settings.h"
#include "platform/error.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace controllerlink {
namespace {

TEST(ControllerSettings, EveryPrintableCharacterIsStoredPrintableAndReadsBackInUpperCase)
{
    std::string text;
    for (char c = ' '; c <= '~'; ++c)
        text += c;
    StoreControllerPrinterSetting(TextSetting::Address, text);

    const std::string stored = *ControllerKey().ReadString("KLV2");
    EXPECT_EQ(stored.size(), 2 * text.size());
    EXPECT_TRUE(std::ranges::all_of(stored, [](char c) { return c >= ' ' && c <= '~'; }));
    EXPECT_NE(stored, ScrambleControllerName(text));
    EXPECT_EQ(ReadControllerPrinterSettings(TextSetting::Address), platform::ToUpper(text));
}

TEST(ControllerSettings, MissingOrOverlongEntriesAreNone)
{
    EXPECT_FALSE(ReadControllerPrinterSettings(TextSetting::PrinterName));
    ControllerKey().WriteString("KLV1", ScrambleControllerName(std::string(260, 'x')));
    EXPECT_FALSE(ReadControllerPrinterSettings(TextSetting::PrinterName));
    EXPECT_THROW(StoreControllerPrinterSetting(TextSetting::PrinterName, "a\nb"), platform::Error);
}

TEST(ControllerSettings, StreamingIsOnUnlessZeroAndOtherSwitchesOnlyForOne)
{
    EXPECT_TRUE(ReadControllerPrinterSettings(SwitchSetting::Streaming));
    for (const std::uint32_t value : {0, 1, 2}) {
        ControllerKey().WriteDword("LPRstreaming", value);
        ControllerKey().WriteDword("KLV5", value);
        EXPECT_EQ(ReadControllerPrinterSettings(SwitchSetting::Streaming), value != 0);
        EXPECT_EQ(ReadControllerPrinterSettings(SwitchSetting::CallLog), value == 1);
    }
}

TEST(ControllerCodes, TablesEndWhereTheirCodesDo)
{
    EXPECT_EQ(MediaSizeWidth(1266), 2866);
    EXPECT_EQ(MediaSizeWidth(1267), 14400);
    EXPECT_EQ(GetCodeText(817), "Output");
    EXPECT_EQ(GetCodeText(1303), "Vellum");
    EXPECT_EQ(GetCodeText(102), "Unknown String");
    EXPECT_EQ(DeviceTypeOf(Unit::OriginalDeliveringTray), DeviceType::OriginalDeliveringTray);
    EXPECT_EQ(DeviceTypeOf(Unit(3)), DeviceType::None);
}

} // namespace
} // namespace controllerlink
