#include "plugins/qyv/plotter.h"

#include "graphics/rolls/status_codec.h"
#include "uistrings/media.h"
#include "uistrings/output_sheets.h"

#include <map>

namespace plugins {
namespace {

using platform::ByteReader;
using platform::ByteView;
using platform::Message;
using SizeTexts = std::map<int, const char*>;

std::string SizeText(const SizeTexts& texts, int code)
{
    const auto found = texts.find(code);
    return found == texts.end() ? Message(msg::UnknownRollSize).text : found->second;
}

Plotter ReadFourRolls(ByteView status)
{
    constexpr std::size_t RollsOffset = 11;
    const SizeTexts sizes{{0, "A0"},    {1, "A1"},     {2, "A2"},    {3, "A3"},    {4, "A4"},
                          {5, "34\""},  {6, "22\""},   {7, "17\""},  {8, "11\""},  {9, "8.5\""},
                          {10, "36\""}, {11, "24\""},  {12, "18\""}, {13, "12\""}, {14, "9\""},
                          {19, "30\""}, {20, "500mm"}, {21, "700mm"}};
    const Message rolls[] = {msg::FirstRoll, msg::SecondRoll, msg::ThirdRoll, msg::FourthRoll};
    const Message media[] = {msg::RollOfBond, msg::RollOfVellum, msg::RollOfFilm};

    Plotter plotter{PlotterModel::Q250, {}, graphics::DecodeFourRollFinisher(status)};
    ByteReader entries(status, RollsOffset);
    for (const Message& roll : rolls) {
        const bool loaded = entries.U8() != 0;
        const std::string size = SizeText(sizes, entries.U8());
        const std::size_t medium = entries.U8();
        const Message content = !loaded                     ? Message(msg::RollNotLoaded)
                                : medium < std::size(media) ? media[medium]
                                                            : Message(" ?]");
        plotter.sources.push_back({roll.text + size + content.text,
                                   std::ssize(plotter.sources) < plotter.finisher.rollCount});
    }
    return plotter;
}

Message DrawerMedium(int code, bool special)
{
    const std::map<int, Message> names{
        {1, special ? Message(msg::MediaBondSpecial) : Message(msg::MediaBond)},
        {2, special ? Message(msg::MediaBondHeavySpecial) : Message(msg::MediaBondHeavy)},
        {3, msg::MediaTranslucent},
        {4, msg::MediaTransparentHeavy},
        {5, msg::MediaVellum},
        {6, msg::MediaFilm},
        {7, msg::MediaFilmHeavy}};
    return names.contains(code) ? names.at(code) : Message(msg::MediaUnknown);
}

std::string DrawerText(ByteReader& entry, bool tray, int number)
{
    constexpr int Loaded = 2;
    const SizeTexts sizes{
        {1, "A0"},      {2, "A1"},      {3, "A2"},      {4, "A3"},      {5, "A4"},
        {6, "B1 707"},  {7, "B2 707"},  {8, "B1 700"},  {9, "B2 700"},  {10, "34\""},
        {11, "22\""},   {12, "17\""},   {13, "11\""},   {14, "8.5\""},  {15, "36\""},
        {16, "24\""},   {17, "18\""},   {18, "12\""},   {19, "9\""},    {20, "30\""},
        {21, "JIS B1"}, {22, "JIS B2"}, {23, "JIS B3"}, {24, "JIS B4"}, {25, "JIS B5"}};
    const bool loaded = entry.U8() == Loaded;
    const std::string size = SizeText(sizes, entry.U8());
    if (tray)
        entry.Skip(1);
    const int medium = entry.U8();
    const bool special = entry.U8() != 0;
    return fmt::format("{} &{} ({} {})", Message(tray ? msg::SheetSource : msg::RollSource).text,
                       number, size, loaded ? DrawerMedium(medium, special).text : "empty");
}

Plotter ReadSevenDrawers(ByteView status)
{
    constexpr int Drawers = 7;
    constexpr int AlwaysOffered = 2;
    constexpr std::size_t TraysOffset = 24;
    constexpr std::size_t CountsOffset = 81;
    constexpr std::size_t OtherDeliveryOffset = 94;
    constexpr std::size_t RackOffset = 99;
    constexpr std::size_t UnitsOffset = 104;

    Plotter plotter{PlotterModel::Q230, {}, graphics::DecodeSevenDrawerFinisher(status)};
    const int units = ByteReader(status, UnitsOffset).U8();
    plotter.finisher.inches = units == 3 || units == 4;
    plotter.hasOtherDelivery =
        ByteReader(status, OtherDeliveryOffset).U8() != 0 && plotter.finisher.folder == 0;
    plotter.otherDeliveryIsRack = ByteReader(status, RackOffset).U8() != 0;

    ByteReader counts(status, CountsOffset);
    const int rollCount = counts.U8();
    const int count = rollCount + counts.U8();
    ByteReader rolls(status);
    ByteReader trays(status, TraysOffset);
    for (int drawer = 0; drawer < Drawers; ++drawer) {
        const std::string text = drawer < rollCount ? DrawerText(rolls, false, drawer + 1)
                                 : drawer < count ? DrawerText(trays, true, drawer - rollCount + 1)
                                                  : std::string();
        plotter.sources.push_back({text, drawer < std::max(count, AlwaysOffered)});
    }
    return plotter;
}

} // namespace

Plotter ReadPlotter(PlotterModel model, const std::uint8_t* status)
{
    const bool earlier = model == PlotterModel::Q230;
    const platform::Bytes zeros(earlier ? graphics::SevenDrawerStatusSize
                                        : graphics::FourRollStatusSize);
    const ByteView record(status != nullptr ? status : zeros.data(), zeros.size());
    return earlier ? ReadSevenDrawers(record) : ReadFourRolls(record);
}

} // namespace plugins
