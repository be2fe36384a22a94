#include "shopfloor/shell/window_placement.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>

namespace shopfloor::shell {
namespace {

enum Field { Flags, ShowCommand, MinX, MinY, MaxX, MaxY, Left, Top, Right, Bottom, FieldCount };

constexpr int RestoreToMaximised = 2;
constexpr int ShowNormal = 1;
constexpr int ShowMaximised = 3;
constexpr int FallbackRight = 600;
constexpr int FallbackBottom = 400;

} // namespace

std::optional<WindowPlacement> ReadWindowPlacement(std::string_view text)
{
    const auto fields = platform::Split(text, ',');
    const auto isNumber = [](const std::string& f) {
        return platform::ParseInteger(f).has_value();
    };
    if (fields.size() != FieldCount || !std::ranges::all_of(fields, isNumber))
        return std::nullopt;

    const auto number = [&](Field field) { return platform::LeadingInteger(fields[field]); };
    return WindowPlacement{.maximised = (number(Flags) & RestoreToMaximised) != 0,
                           .left = std::max(number(Left), 0),
                           .top = std::max(number(Top), 0),
                           .right = number(Right) < 0 ? FallbackRight : number(Right),
                           .bottom = number(Bottom) < 0 ? FallbackBottom : number(Bottom)};
}

std::string FormatWindowPlacement(const WindowPlacement& placement)
{
    return fmt::format("{},{},-1,-1,-1,-1,{},{},{},{}",
                       placement.maximised ? RestoreToMaximised : 0,
                       placement.maximised ? ShowMaximised : ShowNormal, placement.left,
                       placement.top, placement.right, placement.bottom);
}

} // namespace shopfloor::shell
