// The forms in which the plotter's interface levels want the rows of a band.
#pragma once

#include "records/destination.h"
#include "records/group4_runs.h"

namespace graphics {

void InvertBand(const records::BitmapHead& band);

/// Inverts the rows and weaves each pair into one double row: two bytes of the first row, two of
/// the second, and so on. A last single row is paired with the row of room below the band.
void InterleaveBandRows(const records::BitmapHead& band);

/// Undoes `InterleaveBandRows`.
void DeinterleaveBandRows(const records::BitmapHead& band);

/// Converts a band in place for a device whose probed interface level is that of the destination:
/// `Qyv` (16) interleaves, `Marjel` (128) inverts. Others take the band as it is. Returns the rows
/// to send: for `Qyv` always an even number.
records::BitmapHead PrepareBandForDevice(const records::BitmapHead& band,
                                         records::Destination destination, int interfaceLevel);

} // namespace graphics
