#include "tickets/choices.h"

#include "platform/text.h"
#include "tickets/attributes.h"
#include "tickets/value_text.h"

#include <algorithm>
#include <initializer_list>

namespace tickets {
namespace {

std::string FirstWord(std::string_view text)
{
    constexpr std::size_t Considered = 30;
    text = platform::TrimLeft(text.substr(0, Considered), TicketBlanks);
    return platform::ToLower(text.substr(0, text.find_first_of(" \t\r\n")));
}

/// `codes` lists, for each code from 0 on, the words that mean it.
std::optional<int> Lookup(std::string_view text, std::initializer_list<std::string_view> codes)
{
    const std::string word = FirstWord(text);
    int code = 0;
    for (const std::string_view words : codes) {
        if (std::ranges::count(platform::Tokens(words), word) > 0)
            return code;
        ++code;
    }
    return std::nullopt;
}

} // namespace

bool ParseTicketBool(std::string_view text)
{
    return Lookup(text, {"on yes standard true"}).has_value();
}

std::optional<int> LookupCornerPosition(std::string_view text)
{
    return Lookup(
        text, {"ul upperleft", "ur upperright", "center centre", "ll lowerleft", "lr lowerright"});
}

std::optional<int> LookupStampPosition(std::string_view text)
{
    return Lookup(text, {"top above", "middle center ce in", "bottom below", "ul upperleft",
                         "ur upperright", "left", "right", "ll lowerleft", "lr lowerright"});
}

std::optional<int> LookupStampSize(std::string_view text)
{
    return Lookup(text, {"small sm", "large lg", "normal"});
}

std::optional<int> LookupStampColor(std::string_view text)
{
    return Lookup(text, {"black", "darkgray darkgrey", "gray grey", "", "lightgray lightgrey"});
}

std::optional<int> LookupStampRotation(std::string_view text)
{
    return Lookup(text, {"0", "90", "180", "270"});
}

std::optional<int> LookupMediaType(std::string_view text)
{
    return Lookup(text, {"paper plain", "transparent vellum", "polyester"});
}

std::optional<int> LookupMediaFeed(std::string_view text)
{
    if (Lookup(text, {"manual bypass"}))
        return static_cast<int>(MediaFeed::Manual);
    return Lookup(text, {"search exact", "next larger", "any dontcare"});
}

std::optional<int> LookupCutMethod(std::string_view text)
{
    return Lookup(text, {"synchro", "standard"});
}

std::optional<int> LookupFoldMethod(std::string_view text)
{
    return Lookup(text, {"afnor", "standard din", "kjelmar"});
}

std::optional<int> LookupEmulation(std::string_view text)
{
    return Lookup(text, {"auto automatic", "ascii", "bgl", "c4", "calcomp", "cals", "hpgl",
                         "hpgl/2 hpgl2", "hprtl", "nirs", "postscript", "tiff", "vdf"});
}

std::optional<int> LookupOutputSize(std::string_view text)
{
    // clang-format off
    return Lookup(text, {"a0", "a1", "a2", "a3", "a4",
                         "e 34inch", "d 22inch", "c 17inch", "b 11inch", "a 8.5inch",
                         "e+ 36inch", "d+ 24inch", "c+ 18inch", "b+ 12inch", "a+ 9inch",
                         "707mm", "", "", "", "30inch 30\"",
                         "500mm", "700mm"});
    // clang-format on
}

std::optional<int> LookupCopyMatrixSlot(std::string_view text)
{
    static constexpr int SlotOfSize[] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0,
                                         1, 2, 3, 4, 0, 0, 0, 0, 0, 1, 0};
    const auto size = LookupOutputSize(text);
    return size ? std::optional(SlotOfSize[*size]) : std::nullopt;
}

std::optional<Rotation> LookupRotation(std::string_view text)
{
    if (const auto code =
            Lookup(text, {"0", "90", "180", "270", "folding portrait", "productive landscape"}))
        return Rotation{*code, false};
    if (const auto code =
            Lookup(text, {"", "", "", "", "folding180 portrait180", "productive180 landscape180"}))
        return Rotation{*code, true};
    return std::nullopt;
}

} // namespace tickets
