#include "peers/simulator/media_status.h"

#include "graphics/rolls/status_codec.h"
#include "platform/error.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace peers {
namespace {

using platform::Bytes;
using platform::ByteWriter;
using records::Media;
using Rolls = std::span<const SimulatedRoll>;

/// A width, and what each level calls it.
struct WidthCodes {
    int width;
    std::uint8_t threeRoll;
    std::uint8_t fourRoll;
    std::uint8_t sevenDrawer;
};

constexpr WidthCodes Widths[] = {{14400, 25, 10, 15}, {13600, 20, 5, 10}, {13244, 0, 0, 1},
                                 {9600, 24, 11, 16},  {9354, 1, 1, 2},    {8800, 19, 6, 11},
                                 {7200, 23, 12, 17},  {6800, 18, 7, 12},  {6614, 2, 2, 3},
                                 {4800, 22, 13, 18},  {4677, 3, 3, 4},    {4400, 17, 8, 13}};

const WidthCodes& CodesOf(const SimulatedRoll& roll)
{
    const auto* found = std::ranges::find(Widths, roll.width, &WidthCodes::width);
    if (found == std::end(Widths))
        throw platform::Error("Rolls are 11, 12, 17, 18, 22, 24, 34 or 36 inches wide, "
                              "or 297, 420, 594 or 841 mm.");
    return *found;
}

template <class Code>
Code ByMedia(const SimulatedRoll& roll, Code bond, Code vellum, Code film)
{
    return roll.media == Media::Vellum ? vellum : roll.media == Media::Film ? film : bond;
}

void RequireAtMost(Rolls rolls, std::size_t most)
{
    if (rolls.size() > most)
        throw platform::Error(fmt::format("This interface level has at most {} rolls.", most));
}

Bytes ThreeRollStatus(Rolls rolls)
{
    constexpr std::size_t Drawers = 3;
    constexpr std::size_t WordsOffset = 12;
    constexpr std::size_t PresenceOffset = 20;
    constexpr int Absent = 0x80;
    RequireAtMost(rolls, Drawers);
    ByteWriter status{Bytes(graphics::ThreeRollStatusSize)};
    status.Seek(WordsOffset);
    for (std::size_t i = 0; i < Drawers; ++i)
        status.WriteBigEndian(static_cast<std::uint16_t>(
            i < rolls.size() ? CodesOf(rolls[i]).threeRoll | ByMedia(rolls[i], 0, 0x400, 0x800)
                             : Absent));
    return status.Seek(PresenceOffset).U8(1).Release();
}

Bytes FourRollStatus(Rolls rolls)
{
    constexpr std::size_t EntriesOffset = 11;
    constexpr std::size_t FolderOffset = 46;
    RequireAtMost(rolls, 4);
    ByteWriter status{Bytes(graphics::FourRollStatusSize)};
    status.Seek(EntriesOffset);
    for (const SimulatedRoll& roll : rolls)
        status.U8(1).U8(CodesOf(roll).fourRoll).U8(ByMedia<std::uint8_t>(roll, 0, 1, 2));
    return status.Seek(FolderOffset).U8(1).Release();
}

Bytes SevenDrawerStatus(Rolls rolls, bool stopRequested)
{
    constexpr std::size_t RollCountOffset = 81;
    constexpr std::size_t FolderOffset = 92;
    constexpr std::size_t StateOffset = 204;
    constexpr std::uint8_t Ready = 2;
    constexpr std::uint8_t Stop = 0x08;
    RequireAtMost(rolls, 6);
    ByteWriter status{Bytes(graphics::SevenDrawerStatusSize)};
    for (const SimulatedRoll& roll : rolls)
        status.U8(Ready)
            .U8(CodesOf(roll).sevenDrawer)
            .U8(ByMedia<std::uint8_t>(roll, 1, 5, 6))
            .U8(0);
    status.Seek(RollCountOffset).U8(static_cast<std::uint8_t>(rolls.size()));
    status.Seek(FolderOffset).U8(1);
    return status.Seek(StateOffset).U8(stopRequested ? Stop : 0).Release();
}

} // namespace

SimulatedRoll ParseRoll(std::string_view text)
{
    constexpr double DotsPerInch = 400;
    constexpr double Widest = 20'000;
    const std::vector<std::string> parts = platform::Split(platform::ToLower(text), ':');
    const std::string media = parts.size() > 1 ? parts[1] : "bond";
    if (parts.empty() || parts.size() > 2 ||
        (media != "bond" && media != "vellum" && media != "film"))
        throw platform::Error(fmt::format("\"{}\" is no roll.", text));
    const double inches = platform::LeadingReal(parts[0]) / (parts[0].ends_with("mm") ? 25.4 : 1);
    return {static_cast<int>(std::clamp(inches * DotsPerInch, 0.0, Widest)),
            media == "vellum" ? Media::Vellum
            : media == "film" ? Media::Film
                              : Media::Bond};
}

Bytes EncodeMediaStatus(records::Destination level, Rolls rolls, bool stopRequested)
{
    switch (level) {
    case records::Destination::Marjel: return SevenDrawerStatus(rolls, stopRequested);
    case records::Destination::Qyv: return FourRollStatus(rolls);
    case records::Destination::Xerox: return ThreeRollStatus(rolls);
    default: throw platform::Error("The interface level is 2, 16 or 128.");
    }
}

} // namespace peers
