// Takes a sheet's data out of the scanner's ring as it arrives, and makes rows of it.
#pragma once

#include "platform/named_objects.h"
#include "plotengine/device/scan_ring.h"
#include "records/group4_runs.h"

namespace plotengine {

class ScanLines {
public:
    /// `block` holds a ring of `ringSize` bytes from `ringStart` on.
    ScanLines(platform::SharedMemory block, ScannerKind kind, std::size_t ringStart,
              std::uint32_t ringSize);

    /// Copies what has come since the last poll, and tells whether anything has.
    bool Collect(std::uint32_t ringFree);
    [[nodiscard]] std::uint64_t Received() const { return received_; }

    /// The whole rows that have come, with a set bit for white; valid until the next call. They
    /// are an even number until `sheetEnded`.
    [[nodiscard]] records::BitmapHead TakeRows(int width, bool sheetEnded);

private:
    platform::SharedMemory block_;
    ScannerKind kind_;
    platform::ByteView ring_;
    std::size_t position_ = 0;
    std::uint64_t received_ = 0;
    platform::Bytes pending_;
    platform::Bytes rows_;
};

/// Every other row, at half the width: two pixels are black when either is.
[[nodiscard]] records::BandBitmap Halved(const records::BitmapHead& rows);

} // namespace plotengine
