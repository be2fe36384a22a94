#include "plugins/hpgl/symbol_sets.h"

#include "platform/text.h"

#include <algorithm>
#include <array>
#include <iconv.h>
#include <mutex>

namespace plugins::hpgl {
namespace {

struct SymbolSet {
    int number;       ///< for SD and AD
    int characterSet; ///< for CS and CA, or -1
    const char* encoding;
};

constexpr SymbolSet SymbolSets[] = {
    {277, 0, "HP-ROMAN8"},  {14, -1, "ISO-8859-1"}, {341, -1, "IBM437"},    {405, -1, "IBM850"},
    {4, 32, "ISO646-NO"},   {9, 36, "ISO646-IT"},   {19, 31, "ISO646-SE2"}, {37, 35, "ISO646-GB"},
    {38, 34, "ISO646-FR"},  {39, 33, "ISO646-DE"},  {83, 37, "ISO646-ES"},  {115, 30, "ISO646-SE"},
    {147, 38, "ISO646-PT"},
};

/// The upper half of Roman-8, reached with seven-bit bytes.
constexpr int RomanExtension = 5;
constexpr int RomanExtensionCharacterSet = 7;

using Table = std::array<char32_t, 256>;

/// What the encoding lacks, or all if the system lacks the encoding, is read as Windows-1252.
Table MakeTable(const char* encoding)
{
    Table table;
    const iconv_t converter = iconv_open("UTF-32LE", encoding);
    const bool opened = converter != reinterpret_cast<iconv_t>(-1);
    for (std::size_t code = 0; code < table.size(); ++code) {
        char byte = static_cast<char>(code);
        table[code] = platform::FromWindows1252(byte);
        char* in = &byte;
        char* out = reinterpret_cast<char*>(&table[code]);
        std::size_t inSize = 1;
        std::size_t outSize = sizeof(char32_t);
        if (opened)
            iconv(converter, &in, &inSize, &out, &outSize);
    }
    if (opened)
        iconv_close(converter);
    return table;
}

} // namespace

char32_t CharacterOf(char byte, int symbolSet)
{
    if (symbolSet == RomanExtension)
        return CharacterOf(static_cast<char>(byte | 0x80), SymbolSets[0].number);
    const auto set = std::ranges::find(SymbolSets, symbolSet, &SymbolSet::number);
    if (set == std::end(SymbolSets))
        return platform::FromWindows1252(byte);

    static std::array<std::once_flag, std::size(SymbolSets)> made;
    static std::array<Table, std::size(SymbolSets)> tables;
    const auto index = set - SymbolSets;
    std::call_once(made[index], [&] { tables[index] = MakeTable(set->encoding); });
    return tables[index][static_cast<unsigned char>(byte)];
}

int SymbolSetOfCharacterSet(int number)
{
    if (number == RomanExtensionCharacterSet)
        return RomanExtension;
    const auto set = std::ranges::find(SymbolSets, std::max(number, 0), &SymbolSet::characterSet);
    return (set != std::end(SymbolSets) ? set : SymbolSets)->number;
}

} // namespace plugins::hpgl
