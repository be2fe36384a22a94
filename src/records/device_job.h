// The record that goes to the plotter with its job control calls, and comes back with its answer.
#pragma once

#include "records/bit_set.h"
#include "records/codec.h"

#include <string>

namespace records {

enum class DeviceJobFlags : std::uint32_t {
    None = 0,
    FirstSheet = 0x1, ///< On a plotter without set memory the low two bits are its fold mode.
    LastSheet = 0x4,
    ScanSheet = 0x200,
    Banded = 0x1000,
    LastBand = 0x2000,
    Busy = 0x8000, ///< Set by the device while it cannot take the next band.
};

template <>
inline constexpr bool IsBitSet<DeviceJobFlags> = true;

/// Orders to the folder, stamper and stacker, in the device's own codes and units.
struct DeviceFinishing {
    static constexpr std::size_t StoredSize = 48;

    int JobNumber = 0;
    int Fold = 0; ///< 0 none, 1 fold, 2 first fold only.
    int FoldWidth = 0;
    int FoldLength = 0;
    int BindingEdge = 0;
    bool BindingEdgeOn = false;
    int Delivery = 0; ///< 1 plain; 2 and 3 for those folder options.
    int FoldMethod = 0;
    int FoldOrientation = 0;
    int Deposit = 0;
    int BinMethod = 0;
    int BinNumber = 0;
    int BinShift = 0;
    int CopiesMode = 0;
    bool Stamp = false;
    int StampNumber = 0;
    int StampPosition = 0;
    int StampFontSize = 0;
    int StampGreyScale = 0;
    int DeliveryChoice = 0;
    int CopyFinishing = 0;
    int SheetOrientation = 0; ///< 2 when the sheet is wider than long, else 1.

    void Describe(Layout& layout);
    bool operator==(const DeviceFinishing&) const = default;
};

struct JOB2 {
    static constexpr std::size_t StoredSize = 388;

    // The answers that are no buffer.
    static constexpr std::uint32_t NoBuffer = 0;
    static constexpr std::uint32_t BandThePage = 1;
    static constexpr std::uint32_t Refused = 2;

    std::uint32_t Copies = 0;
    std::uint32_t JobNumber = 0; ///< The copies again, or sets * 65536 + the sheet's number.
    std::uint32_t Drawer = 0;
    std::uint32_t Length = 0; ///< Lines of the page, or of the band.
    std::uint32_t BytesPerLine = 0;
    DeviceJobFlags Flags = DeviceJobFlags::None;
    std::uint32_t Answer = NoBuffer;  ///< One of the three above, or the handle of a buffer.
    std::uint32_t HalfBandLength = 0; ///< Lines; for a scan, the ring's size in bytes.
    std::uint32_t CopyOptions = 0;    ///< Volume copies, or medium * 65536 + roll preference.
    std::string StartTime;
    std::string FileName; ///< For the device's display only, so cut to fit.
    DeviceFinishing Finishing;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const JOB2&) const = default;
};

using DeviceJobRecord = JOB2;

} // namespace records
