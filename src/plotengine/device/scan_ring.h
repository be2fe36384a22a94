// Where a scanner puts its lines in the block that it lends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plotengine {

/// Any other number is a scanner like `Halving` that never halves.
enum class ScannerKind : std::uint32_t {
    Halving = 16, ///< Always delivers 400 dpi; files of 200 dpi are reduced by the caller.
    Copier = 128, ///< Delivers single rows, tells its ring's size, and can order copies.
};

/// The low byte of a scanner's state word.
enum class ScannerState : std::uint32_t { Off = 0, Empty = 1, Scanning = 3, Rescan = 5, Fault = 6 };

/// The ring of every kind but the copier.
inline constexpr std::uint32_t FixedScanRingSize = 63'360'000;

/// Rows are whole 32-bit words in which a set bit is black. But for the copier's they come in
/// pairs, woven as by graphics::InterleaveBandRows.
constexpr std::size_t ScanRingStart(ScannerKind kind)
{
    return kind == ScannerKind::Copier ? 36'000 : 36'008;
}

} // namespace plotengine
