#include "controllerlink/settings.h"

#include "platform/error.h"
#include "platform/text.h"

#include <fmt/format.h>

#include <random>

namespace controllerlink {
namespace {

constexpr std::size_t LongestText = 259;
constexpr std::uint16_t StandardLpdPort = 515;

// A pair of stored characters adds up to the plain one plus an offset; the sum tells which.
constexpr int SmallOffset = 64;
constexpr int LargeOffset = 96;
constexpr int Threshold = 144;
constexpr int FirstPrintable = ' ';
constexpr int LastPrintable = '~';

std::string ValueName(TextSetting entry)
{
    return fmt::format("KLV{}", static_cast<int>(entry));
}

} // namespace

platform::RegistryKey ControllerKey()
{
    return {platform::RegistryRoot::LocalMachine, R"(SOFTWARE\QUORREL\PLOVIDESK\KLV)"};
}

std::optional<std::string> ReadControllerPrinterSettings(TextSetting entry)
{
    std::string text =
        UnscrambleControllerName(ControllerKey().ReadString(ValueName(entry)).value_or(""));
    if (text.empty() || text.size() > LongestText)
        return std::nullopt;
    return text;
}

bool ReadControllerPrinterSettings(SwitchSetting entry)
{
    const auto isOne = [](const char* name) { return ControllerKey().ReadDword(name) == 1u; };
    switch (entry) {
    case SwitchSetting::Klv3: return isOne("KLV3");
    case SwitchSetting::CallLog: return isOne("KLV5");
    case SwitchSetting::KlvA: return isOne("KLVA");
    case SwitchSetting::Klv8: return isOne("KLV8");
    case SwitchSetting::Streaming: return ControllerKey().ReadDword("LPRstreaming") != 0u;
    case SwitchSetting::PerformanceCounters: return isOne("EnablePerfCtr");
    }
    return false;
}

void StoreControllerPrinterSetting(TextSetting entry, std::string_view text)
{
    if (text.size() > LongestText)
        throw platform::Error(fmt::format("\"{}\" is too long for a controller setting.", text));
    ControllerKey().WriteString(ValueName(entry), ScrambleControllerName(text));
}

void StoreCallLog(std::string_view path)
{
    StoreControllerPrinterSetting(TextSetting::CallLogPath, path);
    ControllerKey().WriteDword("KLV5", !path.empty());
}

std::uint16_t ReadLpdPort()
{
    const std::uint32_t port = ControllerKey().ReadDword("LPRport").value_or(0);
    return port > 0 && port <= UINT16_MAX ? static_cast<std::uint16_t>(port) : StandardLpdPort;
}

void StoreLpdPort(std::uint16_t port)
{
    ControllerKey().WriteDword("LPRport", port);
}

std::string ScrambleControllerName(std::string_view text)
{
    std::random_device random;
    std::string stored;
    for (const char plain : platform::ToUpper(text)) {
        if (plain < FirstPrintable || plain > LastPrintable)
            throw platform::Error("A controller setting can hold only printable ASCII characters.");
        const int sum = plain + (plain + SmallOffset < Threshold ? SmallOffset : LargeOffset);
        const int first =
            std::uniform_int_distribution(std::max(FirstPrintable, sum - LastPrintable),
                                          std::min(LastPrintable, sum - FirstPrintable))(random);
        stored += {static_cast<char>(first), static_cast<char>(sum - first)};
    }
    return stored;
}

std::string UnscrambleControllerName(std::string_view stored)
{
    std::string text;
    for (; stored.size() >= 2; stored.remove_prefix(2)) {
        const int sum = stored[0] + stored[1];
        text += platform::ToUpper(
            static_cast<char>(sum - (sum < Threshold ? SmallOffset : LargeOffset)));
    }
    return text;
}

} // namespace controllerlink
