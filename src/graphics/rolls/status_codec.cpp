#include "graphics/rolls/status_codec.h"

#include "records/group4_runs.h"

namespace graphics {
namespace {

using platform::ByteReader;
using platform::ByteView;
using records::Media;
using records::Roll;

constexpr int WidestRoll = 14400;

struct SizeCode {
    int code;
    int width;
    int length = 0;
};

const SizeCode* Find(std::span<const SizeCode> sizes, int code)
{
    const auto found = std::ranges::find(sizes, code, &SizeCode::code);
    return found == sizes.end() ? nullptr : &*found;
}

void SetSize(Roll& roll, int width, int maxLength)
{
    roll.BytesPerLine = records::BitmapHead::RowBytesFor(width);
    roll.Width = roll.BytesPerLine * 8;
    roll.MaxLength = maxLength;
}

int ByteAt(ByteView status, std::size_t offset)
{
    return ByteReader(status, offset).U8();
}

namespace three_roll {

constexpr std::size_t WordsOffset = 12;
constexpr std::size_t PresenceOffset = 20;
constexpr int Rolls = 3;

constexpr std::uint16_t SizeMask = 0x1F;
constexpr std::uint16_t Absent = 0x80 | 0x100;
constexpr std::uint16_t Special = 0x200;
constexpr std::uint16_t Vellum = 0x400;
constexpr std::uint16_t Film = 0x800;

constexpr int Width34Inch = 13600;
constexpr int Width30Inch = 12000;
constexpr SizeCode Sizes[] = {{0, 13244}, {1, 9354},  {2, 6614},  {3, 4677},
                              {17, 4400}, {18, 6800}, {19, 8800}, {20, 13600},
                              {22, 4800}, {23, 7200}, {24, 9600}};

void ApplyRollWord(std::uint16_t word, bool paper34is30, Roll& roll)
{
    roll.Media = word & Absent   ? Media::None
                 : word & Vellum ? Media::Vellum
                 : word & Film   ? Media::Film
                                 : Media::Bond;
    roll.SheetFlag = (word & Special) != 0;
    const SizeCode* size = Find(Sizes, word & SizeMask);
    SetSize(roll, size ? size->width : WidestRoll, Roll::Endless);
    if (paper34is30 && roll.Width == Width34Inch)
        roll.Width = Width30Inch;
}

} // namespace three_roll

namespace four_roll {

constexpr std::size_t EntriesOffset = 11;
constexpr std::size_t FinisherOffset = 45;
constexpr std::size_t KindOffset = 52;
constexpr std::size_t RollCountOffset = 54;
constexpr std::size_t B1SelectorOffset = 55;
constexpr int Rolls = 4;
constexpr int Inches = 2;

constexpr int B1Code = 21;
constexpr int WideB1 = 11134;
constexpr SizeCode Sizes[] = {{0, 13244},  {1, 9354},  {2, 6614},      {3, 4677},  {4, 3307},
                              {5, 13600},  {6, 8800},  {7, 6800},      {8, 4400},  {9, 3400},
                              {10, 14400}, {11, 9600}, {12, 7200},     {13, 4800}, {14, 3600},
                              {19, 12000}, {20, 7874}, {B1Code, 11024}};
constexpr std::array MediaByCode{Media::Bond, Media::Vellum, Media::Film};

void ApplyEntry(ByteReader& entry, bool wideB1, Roll& roll)
{
    const bool loaded = entry.U8() != 0;
    const int sizeCode = entry.U8();
    if (const std::size_t media = entry.U8(); media < MediaByCode.size())
        roll.Media = MediaByCode[media];
    if (loaded)
        roll.SheetFlag = false;
    else
        roll.Media = Media::None;
    const SizeCode* size = Find(Sizes, sizeCode);
    SetSize(roll,
            sizeCode == B1Code && wideB1 ? WideB1
            : size                       ? size->width
                                         : WidestRoll,
            Roll::Endless);
}

} // namespace four_roll

namespace seven_drawer {

constexpr std::size_t TraysOffset = 24;
constexpr std::size_t CountsOffset = 81;
constexpr std::size_t FinisherOffset = 92;
constexpr std::size_t StateOffset = 204;
constexpr int Drawers = 7;
constexpr int Stop = 0x08;
constexpr int Ready = 2;
constexpr int PortraitFeed = 1;
constexpr int RollFeed = 3;

constexpr SizeCode Portrait[] = {
    {1, 13244, 18724},  {2, 9354, 13244},  {3, 6614, 9354},   {4, 4677, 6614},  {5, 3307, 4677},
    {6, 11134, 15748},  {7, 7874, 11134},  {8, 11024, 15748}, {9, 7874, 11024}, {10, 13600, 17600},
    {11, 8800, 13600},  {12, 6800, 8800},  {13, 4400, 6800},  {14, 3400, 4400}, {15, 14400, 19200},
    {16, 9600, 14400},  {17, 7200, 9600},  {18, 4800, 7200},  {19, 3600, 4800}, {20, 12000, 16800},
    {21, 11134, 15748}, {22, 7874, 11136}, {23, 5559, 7904},  {24, 3937, 5568}, {25, 2787, 3968}};
// The sizes that, fed the other way, are not simply turned.
constexpr SizeCode Landscape[] = {
    {22, 11134, 7874}, {23, 7874, 5559}, {24, 5559, 3937}, {25, 3937, 2787}};

struct Entry {
    int state = 0;
    int size = 0;
    int feed = RollFeed;
    std::size_t media = 0;
    bool variant = false;
};

Entry ReadEntry(ByteReader& reader, bool tray)
{
    return {reader.U8(), reader.U8(), tray ? reader.U8() : RollFeed, reader.U8(), reader.U8() != 0};
}

SizeCode SizeOf(const Entry& entry)
{
    const SizeCode* size = Find(Portrait, entry.size);
    if (size == nullptr)
        return {entry.size, WidestRoll, WidestRoll};
    if (entry.feed == PortraitFeed || entry.feed == RollFeed)
        return *size;
    const SizeCode* turned = Find(Landscape, entry.size);
    return turned ? *turned : SizeCode{entry.size, size->length, size->width};
}

void ApplyEntry(const Entry& entry, RollRules rules, Roll& roll)
{
    using enum Media;
    const Media bond = entry.variant ? BondSpecial : Bond;
    const Media heavy = entry.variant ? BondHeavySpecial : BondHeavy;
    const std::array mediaByCode{bond,   bond, heavy,    Translucent, TransparentHeavy,
                                 Vellum, Film, FilmHeavy};
    if (entry.media < mediaByCode.size())
        roll.Media = mediaByCode[entry.media];
    else if (rules == RollRules::Engine)
        roll.Media = static_cast<Media>(entry.media);

    // The engine can wait for a drawer that is not ready; to the station it is empty.
    if (entry.state == Ready || rules == RollRules::Engine)
        roll.SheetFlag = entry.state != Ready;
    else
        roll.Media = None;

    const SizeCode size = SizeOf(entry);
    SetSize(roll, size.width, entry.feed == RollFeed ? Roll::Endless : size.length + 1);
}

} // namespace seven_drawer
} // namespace

void DecodeThreeRollStatus(ByteView status, bool paper34is30, records::RollTable& table)
{
    using namespace three_roll;
    if (ByteReader(status, PresenceOffset).U16() == 0) {
        for (Roll& roll : std::span(table).first(Rolls + 1))
            roll.Media = Media::None;
        return;
    }
    ByteReader words(status, WordsOffset);
    for (Roll& roll : std::span(table).first(Rolls))
        ApplyRollWord(words.ReadBigEndian<std::uint16_t>(), paper34is30, roll);
}

void DecodeFourRollStatus(ByteView status, records::RollTable& table)
{
    using namespace four_roll;
    ByteReader entries(status, EntriesOffset);
    for (Roll& roll : std::span(table).first(Rolls))
        ApplyEntry(entries, ByteAt(status, B1SelectorOffset) == 1, roll);
}

// Later models have a third delivery in the record, which moves the fields behind it by a byte.
Finisher DecodeFourRollFinisher(ByteView status)
{
    using namespace four_roll;
    const auto isRollCount = [](int count) { return count >= 2 && count <= Rolls; };
    const int kind = ByteAt(status, KindOffset);
    const int laterRollCount = ByteAt(status, RollCountOffset);
    const bool later = (kind == 1 || kind == Inches) && isRollCount(laterRollCount);

    ByteReader fields(status, FinisherOffset);
    Finisher finisher;
    finisher.stamp = fields.U8();
    finisher.folder = fields.U8();
    finisher.secondDelivery = later ? fields.U8() - 1 : fields.U8();
    finisher.thirdDelivery = later ? fields.U8() - 1 : 0;
    finisher.deposit = fields.U8();
    finisher.bins = fields.U8();
    finisher.copies = fields.U8();
    finisher.inches = fields.U8() == Inches;
    finisher.statesRollCount = later || isRollCount(kind);
    finisher.rollCount = later ? laterRollCount : isRollCount(kind) ? kind : Rolls;
    return finisher;
}

void DecodeSevenDrawerStatus(ByteView status, RollRules rules, records::RollTable& table)
{
    using namespace seven_drawer;
    ByteReader counts(status, CountsOffset);
    const int rollCount = counts.U8();
    const int trayCount = counts.U8();
    ByteReader rolls(status);
    ByteReader trays(status, TraysOffset);
    for (int drawer = 0; drawer < Drawers; ++drawer) {
        if (drawer < rollCount)
            ApplyEntry(ReadEntry(rolls, false), rules, table[drawer]);
        else if (drawer < rollCount + trayCount)
            ApplyEntry(ReadEntry(trays, true), rules, table[drawer]);
        else
            table[drawer].Media = Media::None;
    }
}

Finisher DecodeSevenDrawerFinisher(ByteView status)
{
    ByteReader fields(status, seven_drawer::FinisherOffset);
    Finisher finisher;
    finisher.folder = fields.U8();
    finisher.thirdDelivery = fields.U8();
    fields.Skip(1);
    finisher.bins = fields.U8();
    finisher.copies = fields.U8();
    finisher.secondDelivery = fields.U8();
    finisher.deposit = fields.U8();
    return finisher;
}

bool SevenDrawerAsksToStop(ByteView status)
{
    return (ByteAt(status, seven_drawer::StateOffset) & seven_drawer::Stop) != 0;
}

} // namespace graphics
