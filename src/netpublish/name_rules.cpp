#include "netpublish/name_rules.h"

#include "platform/paths.h"
#include "platform/text.h"

namespace netpublish {
namespace {

constexpr std::u32string_view NotInNames = U"=[\\^*/\"#@&$<>%|?:;]";
constexpr std::u32string_view NotInTexts = U"\\*/^=\"&<>|?:;";

bool AllowedInName(char32_t c)
{
    return c >= 32 && c <= 127 && NotInNames.find(c) == std::u32string_view::npos;
}

std::string Utf8(char32_t c)
{
    std::string text;
    platform::AppendUtf8(text, c);
    return text;
}

NameCheck PointRule(const std::u32string& characters)
{
    if (!characters.empty() && (characters.front() == U'.' || characters.back() == U'.'))
        return {.code = NAME_E_POINT, .character = "."};
    return {};
}

} // namespace

std::size_t NameLimit(int kind)
{
    switch (kind) {
    case namekind::Discipline: return 25;
    case namekind::LongName: return 260;
    case namekind::SheetName: return 25;
    case namekind::Length45: return 45;
    case namekind::Length32: return 32;
    case namekind::Length16: return 16;
    default: return 0;
    }
}

NameCheck CheckServiceName(int kind, std::string_view name)
{
    const std::u32string characters = platform::ToCodePoints(name);
    if (characters.size() > NameLimit(kind))
        return {.code = NAME_E_TOOLONG, .limit = NameLimit(kind)};
    if (kind < namekind::Discipline || kind > namekind::SheetName)
        return {};
    for (const char32_t c : characters) {
        if (!AllowedInName(c))
            return {.code = NAME_E_CHARACTER, .character = Utf8(c)};
    }
    return PointRule(characters);
}

NameCheck CheckServiceText(std::string_view text)
{
    const std::u32string characters = platform::ToCodePoints(text);
    for (const char32_t c : characters) {
        if (NotInTexts.find(c) != std::u32string_view::npos)
            return {.code = NAME_E_CHARACTER, .character = Utf8(c)};
    }
    return PointRule(characters);
}

std::string CleanFileName(std::string_view path)
{
    // Drive and folders end at the last separator of either kind, or after "C:" without one.
    std::size_t nameStart = path.find_last_of("\\/");
    nameStart = nameStart != std::string_view::npos ? nameStart + 1
                : platform::DriveLetterOf(path)     ? 2
                                                    : 0;
    std::string cleaned(path.substr(0, nameStart));
    for (const char32_t c : platform::ToCodePoints(path.substr(nameStart))) {
        if (AllowedInName(c))
            platform::AppendUtf8(cleaned, c);
        else
            cleaned += 'X';
    }
    return cleaned;
}

} // namespace netpublish
