// What the scanner exchanges with its device and with the main program.
#pragma once

#include "records/codec.h"
#include "records/device_job.h"

#include <string>

namespace records {

/// Asks the device for its scan buffer, and starts and ends a sheet.
using SCAN_BUFFER_REQUEST = JOB2;

/// Where scanned files go and how they are named.
struct STF_UPDATE {
    static constexpr std::size_t StoredSize = 612;

    int NextNumber = 0;
    std::uint32_t Window = 0; ///< Told of each scanned file; 0 for none.
    std::string Folder;
    std::string NextFileName;
    std::string Pattern; ///< Such as "FILE####".

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const STF_UPDATE&) const = default;
};

/// The two lines of the scanner's display.
struct SCAN_DISPLAY_TEXT {
    static constexpr std::size_t StoredSize = 55;

    std::string Line1;
    std::string Line2;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const SCAN_DISPLAY_TEXT&) const = default;
};

/// The device's answer to a poll: the sheet's progress, and the operator's choices at the scanner
/// for its file and for its copies. Lengths are in tenths of an inch or of a millimetre.
struct SCAN_DEVICE_STATUS {
    static constexpr std::size_t StoredSize = 121;

    /// The bits that every valid `StateWord` has.
    static constexpr std::uint32_t ValidMark = 0x99000000;
    static constexpr std::uint32_t StateMask = 0xFF;
    static constexpr std::uint32_t CancelCopySet = 0x100;
    static constexpr std::uint32_t EndCopySet = 0x200;
    static constexpr std::uint32_t CopyOnlySheet = 0x400;

    int PollMark = 0; ///< -1 before a sheet's first poll.
    std::uint32_t RingFree = 0;
    std::uint32_t StateWord = 0;
    int ScannedWidth = 0; ///< Pixels.
    int TrailingMargin = 0;
    int LeadingMargin = 0;
    int FixedWidth = 0;
    int FixedLength = 0;
    bool AutomaticLength = false;
    int SizeMode = 0;    ///< 1 free, 2 standard sizes, 3 fixed.
    int SheetLength = 0; ///< Not 0: the length of the copy's paper.

    // The file.
    int OutputMode = 0;      ///< 1 preview only; 2 a file; 3 a file and the last copy.
    int FileType = 0;        ///< 1 TIFF, 2 CALS.
    int TiffLayout = 0;      ///< 3 tiled.
    int TiffCompression = 0; ///< 1 none, 2 Group 3, 3 Group 4, 4 PackBits.
    int Resolution = 0;      ///< 1 to 4: 200, 300, 400, 600 dots per inch.

    // For display and accounting; percentages are in tenths.
    int Percentage = 0;
    int FirstPercentage = 0;
    int SecondPercentage = 0;
    int ShownLength = 0;
    int MachineId = 0;
    int UserId = 0;
    int AccountId = 0;

    // The copies.
    int Copies = 0;
    int SetMode = 0; ///< 2 copies per drawing; 3 the set ends with this drawing.
    bool NewCopySet = false;
    int CopyFinishing = 0;
    int OwnFinishing = 0;    ///< 2 folds.
    int PaperLengthMode = 0; ///< 3: `PaperLength` applies.
    int PaperLength = 0;
    int CopyLeadingMargin = 0;
    int CopyTrailingMargin = 0;
    int Position = 0; ///< 1 to 9.
    int HorizontalShift = 0;
    int VerticalShift = 0;
    int Orientation = 0; ///< 0 may turn; 1 none; 2 quarter turn; 3 half turn; 4 both.
    bool AvoidSpecialRolls = false;
    int Drawer = 0;
    int CopyDeposit = 0;
    int FoldStandard = 0; ///< The fold method plus 1.
    int FoldWidth = 0;
    int FoldLength = 0;
    int FoldBinding = 0;
    int FoldType = 0;
    int CopyDelivery = 0;

    [[nodiscard]] bool IsValid() const { return (StateWord & ValidMark) == ValidMark; }
    [[nodiscard]] std::uint32_t State() const { return StateWord & StateMask; }

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const SCAN_DEVICE_STATUS&) const = default;
};

/// The scanner's answer to the main program's poll: the whole record the first time, then its
/// first `ShortSize` bytes. Lengths are tenths of an inch, or of a millimetre (the fixed size in
/// whole millimetres) on a metric scanner.
struct SCANNER_STATUS {
    static constexpr std::size_t StoredSize = 100;
    static constexpr std::size_t ShortSize = 28;

    std::uint32_t RingFree = 0;
    std::uint32_t StateWord = 0;
    int SheetWidth = 0; ///< Dots.
    int TrimLength = 0;
    int SizeMode = 0; ///< 1 detect the width, 2 fixed size, 3 other.
    int FixedWidth = 0;
    int FixedLength = 0;
    bool AutomaticLength = false; ///< The scanner has measured the sheet's length.
    int Percentage = 0;           ///< In tenths.

    [[nodiscard]] bool IsValid() const
    {
        return (StateWord & SCAN_DEVICE_STATUS::ValidMark) == SCAN_DEVICE_STATUS::ValidMark;
    }
    [[nodiscard]] std::uint32_t State() const { return StateWord & SCAN_DEVICE_STATUS::StateMask; }

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const SCANNER_STATUS&) const = default;
};

/// The text on the scanner's panel while a sheet is taken.
struct SCANNER_PANEL_TEXT {
    static constexpr std::size_t StoredSize = 41;
    static constexpr std::size_t Shown = 25;

    std::string Text;

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const SCANNER_PANEL_TEXT&) const = default;
};

} // namespace records
