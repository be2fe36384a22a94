#include "graphics/pens/patterns.h"
#include "graphics/pens/screens.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace graphics {
namespace {

using records::FillPattern;

constexpr int Side = FillPattern::Side;

/// Orders the cells of a square with the side `period`: ink goes to the lowest ranks first.
using Rank = int (*)(int x, int y, int period);

int Screen(int x, int y, int)
{
    return HalftoneMatrix[y][x];
}

int Dispersed(int, int, int)
{
    return 0;
}

int Blocks(int x, int y, int)
{
    constexpr int order[4][4] = {{12, 13, 0, 2}, {4, 6, 8, 10}, {7, 5, 11, 9}, {15, 14, 3, 1}};
    return order[y][x];
}

int Dots(int x, int y, int period)
{
    const int dx = 2 * x + 1 - period;
    const int dy = 2 * y + 1 - period;
    return dx * dx + dy * dy;
}

int Rungs(int, int y, int)
{
    return y;
}

int Bars(int x, int, int)
{
    return x;
}

int Bricks(int x, int y, int period)
{
    const int half = period / 2;
    return y % half == 0 || x == y / half * half ? 0 : 1;
}

int Noise(int x, int y, int period)
{
    auto hash = std::uint32_t(y * period + x + 1) * 0x9E3779B1u;
    hash = (hash ^ (hash >> 15)) * 0x85EBCA6Bu;
    return int((hash ^ (hash >> 13)) >> 1);
}

/// A pattern given by its amount of ink.
struct Tone {
    int number;
    const char* name;
    int inkCells; ///< of 1024; the percentage in a name is the tone in print, where dots spread
    Rank rank;
    int period;
};

/// A pattern of 8 by 8 cells: a byte to a row, the top row first.
struct Motif {
    int number;
    const char* name;
    std::uint64_t rows;
};

// clang-format off
constexpr Tone Tones[] = {
    {0, "Solid Black", 1024, Screen, 8},
    {1, "90% Black", 768, Screen, 8},
    {2, "85% Black", 640, Screen, 8},
    {3, "80% Black", 576, Screen, 8},
    {4, "75% Black", 512, Screen, 8},
    {5, "70% Black", 416, Screen, 8},
    {6, "65% Black", 384, Screen, 8},
    {7, "60% Black", 320, Screen, 8},
    {8, "55% Black", 288, Screen, 8},
    {10, "45% Black", 192, Screen, 8},
    {11, "40% Black", 160, Screen, 8},
    {12, "35% Black", 128, Screen, 8},
    {13, "20% Black", 112, Screen, 8},
    {14, "15% Black", 96, Screen, 8},
    {15, "10% Black", 64, Screen, 8},
    {16, "0% Black", 0, Screen, 8},
    {17, "5% Alternate", 32, Dispersed, 1},
    {18, "10% Alternate", 64, Dispersed, 1},
    {19, "15% Alternate", 96, Dispersed, 1},
    {20, "20% Alternate", 128, Dispersed, 1},
    {21, "25% Alternate", 192, Dispersed, 1},
    {22, "35% Alternate", 256, Dispersed, 1},
    {23, "40% Alternate", 320, Dispersed, 1},
    {24, "45% Alternate", 416, Dispersed, 1},
    {25, "50% Alternate", 480, Dispersed, 1},
    {26, "65% Alternate", 608, Dispersed, 1},
    {27, "70% Alternate", 704, Dispersed, 1},
    {28, "80% Alternate", 768, Dispersed, 1},
    {29, "85% Alternate", 832, Dispersed, 1},
    {30, "90% Alternate", 864, Dispersed, 1},
    {31, "95% Alternate", 896, Dispersed, 1},
    {33, "90% Block", 896, Blocks, 4},
    {34, "85% Block", 832, Blocks, 4},
    {35, "80% Block", 768, Blocks, 4},
    {36, "75% Block", 704, Blocks, 4},
    {37, "65% Block", 640, Blocks, 4},
    {38, "60% Block", 576, Blocks, 4},
    {40, "45% Block", 448, Blocks, 4},
    {41, "40% Block", 384, Blocks, 4},
    {42, "35% Block", 320, Blocks, 4},
    {43, "30% Block", 256, Blocks, 4},
    {44, "25% Block", 192, Blocks, 4},
    {45, "15% Block", 176, Blocks, 4},
    {46, "10% Block", 128, Blocks, 4},
    {48, "15% Dots", 144, Dots, 8},
    {49, "20% Dots", 208, Dots, 8},
    {50, "25% Dots", 272, Dots, 8},
    {51, "30% Dots", 336, Dots, 8},
    {52, "40% Dots", 400, Dots, 8},
    {53, "50% Dots", 464, Dots, 8},
    {54, "60% Dots", 528, Dots, 8},
    {55, "70% Dots", 592, Dots, 8},
    {56, "75% Dots", 624, Dots, 8},
    {57, "85% Dots", 688, Dots, 8},
    {58, "90% Dots", 752, Dots, 8},
    {59, "95% Dots", 816, Dots, 8},
    {60, "Dots Big", 640, Dots, 16},
    {61, "Dots Medium", 384, Dots, 8},
    {62, "Dots Small", 384, Dots, 4},
    {63, "5% Big Dots", 80, Dots, 16},
    {64, "10% Big Dots", 80, Dots, 16},
    {65, "20% Big Dots", 112, Dots, 16},
    {66, "30% Big Dots", 144, Dots, 16},
    {67, "40% Big Dots", 176, Dots, 16},
    {68, "50% Big Dots", 208, Dots, 16},
    {69, "60% Big Dots", 264, Dots, 16},
    {70, "65% Big Dots", 304, Dots, 16},
    {71, "70% Big Dots", 304, Dots, 16},
    {72, "75% Big Dots", 344, Dots, 16},
    {73, "80% Big Dots", 392, Dots, 16},
    {74, "85% Big Dots", 528, Dots, 16},
    {75, "90% Big Dots", 680, Dots, 16},
    {76, "95% Big Dots", 744, Dots, 16},
    {80, "15% Active", 256, Rungs, 8},
    {81, "25% Active", 256, Rungs, 4},
    {82, "35% Active", 384, Rungs, 8},
    {83, "50% Active 1", 512, Rungs, 8},
    {84, "50% Active 2", 512, Rungs, 4},
    {85, "50% Active 3", 512, Rungs, 2},
    {86, "75% Active 1", 640, Rungs, 8},
    {87, "75% Active 2", 480, Rungs, 16},
    {88, "15% Active", 256, Bars, 8},
    {89, "25% Active", 256, Bars, 4},
    {90, "35% Active", 384, Bars, 8},
    {91, "50% Active 1", 512, Bars, 8},
    {92, "50% Active 2", 512, Bars, 4},
    {93, "50% Active 3", 512, Bars, 2},
    {94, "75% Active 1", 640, Bars, 8},
    {95, "75% Active 2", 480, Bars, 16},
    {99, "25% Screen", 480, Dispersed, 1},
    {100, "20% Screen", 461, Dispersed, 1},
    {111, "Bricks Big", 184, Bricks, 16},
    {128, "Heavy Random", 556, Noise, 32},
    {129, "Medium Random", 201, Noise, 32},
    {130, "Light Random", 132, Noise, 32},
};

constexpr Motif Motifs[] = {
    {9, "50% Black", 0x03001C383000C183},
    {32, "95% Block", 0x77FFFFFF77FFFFFF},
    {39, "50% Block", 0x33CCCC3333CCCC33},
    {47, "5% Block", 0x0004001100400011},
    {96, "Slant Left", 0x83070E1C3870E0C1},
    {97, "Slant Right", 0xC1E070381C0E0783},
    {98, "15% Screen", 0x8822882288228822},
    {101, "75% Screen", 0xAA55AA55AA55AA55},
    {102, "50% Screen", 0xAA44AA11AA44AA11},
    {103, "50% Screen Thin", 0xAA00AA00AA00AA00},
    {104, "50% Screen Hatched", 0xAA00FF00AA00FF00},
    {105, "Trellis", 0x9942249999244299},
    {106, "ZigZag", 0x8142241881422418},
    {107, "Diagonal", 0x1122448811224488},
    {108, "Triangle", 0x80C0E0F0F8FCFEFF},
    {109, "Triangle", 0x0080C0E0F0F8FC00},
    {110, "Bricks", 0xFF808080FF080808},
    {112, "Squares", 0xFE8282828282FE00},
    {113, "Squares 3D", 0xFC84868686FE1E00},
    {114, "Diamond Plaid", 0x922854AA54289200},
    {115, "Ziggurat", 0x00003828EE820100},
    {116, "Diagonal Thatch", 0x8040201001020408},
    {117, "Zipper", 0xF8101F00F8081F00},
    {118, "Slants", 0x00060C1830604000},
    {119, "Slants More", 0x003366CC99332200},
    {120, "Diags", 0xC06030180C060000},
    {121, "Diags More", 0xCC663300CC663300},
    {122, "Marks", 0x0002068CD8702000},
    {123, "Marks More", 0x03078FDEFC783000},
    {124, "Diamonds Thick", 0x10386CEE6C381000},
    {125, "Diamond Thin", 0x1028449244281000},
    {126, "50% Screen", 0xCCCC3333CCCC3333},
    {127, "75% Screen", 0xEE55BB55EE55BB55},
};
// clang-format on

/// Bayer's order, which spreads cells of equal rank evenly.
int Spread(int x, int y)
{
    int order = 0;
    for (int bit = 1; bit < Side; bit <<= 1)
        order = order * 4 + ((x ^ y) & bit ? 2 : 0) + (y & bit ? 1 : 0);
    return order;
}

void Draw(const Tone& tone, FillPattern& pattern)
{
    std::vector<std::tuple<int, int, int>> cells;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            cells.emplace_back(tone.rank(x % tone.period, y % tone.period, tone.period),
                               Spread(x, y), y * Side + x);
        }
    }
    const auto end = cells.begin() + tone.inkCells;
    std::ranges::nth_element(cells, end);
    for (const auto& [rank, spread, cell] : std::span(cells.begin(), end))
        pattern.SetInk(cell % Side, cell / Side, true);
    pattern.Name = tone.name;
}

void Draw(const Motif& motif, FillPattern& pattern)
{
    for (std::size_t i = 0; i < pattern.Cell.size(); ++i)
        pattern.Cell[i] = std::uint8_t(motif.rows >> 8 * (7 - i / FillPattern::RowBytes % 8));
    pattern.Name = motif.name;
}

records::FillPatternTable DrawAll()
{
    records::FillPatternTable table;
    for (FillPattern& pattern : table.Patterns)
        pattern.Name = "Unused";
    for (const Tone& tone : Tones)
        Draw(tone, table.Patterns[tone.number]);
    for (const Motif& motif : Motifs)
        Draw(motif, table.Patterns[motif.number]);
    return table;
}

} // namespace

const records::FillPatternTable& BuiltInPatterns()
{
    static const records::FillPatternTable table = DrawAll();
    return table;
}

} // namespace graphics
