// PackBits, as TIFF, HP RTL (method 2) and PostScript's RunLengthDecode filter read it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

/// Appends the packets of one row to `out`.
void PackBitsRow(std::span<const std::uint8_t> row, std::vector<std::uint8_t>& out);

} // namespace graphics
