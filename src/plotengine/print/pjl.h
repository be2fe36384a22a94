// The network plotter's three drawers, and the PJL texts that wrap a job for one of them.
#pragma once

#include "records/roll_table.h"

#include <string>
#include <string_view>

namespace plotengine {

/// The `DrawerMode` that leaves the choice of the drawer to the engine.
inline constexpr int AutomaticPjlDrawer = 4;

struct PjlDrawer {
    std::string size;
    std::string media;
};

using PjlDrawers = std::array<PjlDrawer, 3>;

/// What the network plotter's settings say that it holds.
[[nodiscard]] std::string ReadPjlDrawerText();
/// From "size@media@size@media@size@media".
[[nodiscard]] PjlDrawers PjlDrawerList(std::string_view text);
/// An unknown size is 0 by 0; an unknown medium changes nothing.
void SetPjlDrawer(records::Roll& roll, const PjlDrawer& drawer);

[[nodiscard]] std::string BuildPjlHeader(const PjlDrawer& drawer);
[[nodiscard]] std::string BuildPjlTrailer();

} // namespace plotengine
