// The shared block in which the main program hands the print engine what the controller's job
// ticket needs. Lengths are in 1/1000 inch unless said otherwise.
#pragma once

#include "records/codec.h"
#include "records/fill_pattern.h"

#include <array>
#include <string>
#include <string_view>

namespace records {

/// How one file of the job is printed and finished.
struct FILE_ENTRY_STRUCT {
    static constexpr std::size_t StoredSize = 80;

    static constexpr int AutomaticMedia = -1;

    int Copies = 0; ///< `AutomaticMedia` for a banner.
    int FoldOn = 0;
    int FoldMethod = 0;
    int FoldOrientation = 0;
    int FoldEdge = 0;
    int FoldWidth = 0;
    int FoldLength = 0;
    bool FoldEdgeGiven = false;
    bool PacketSizeGiven = false;
    int Deposit = 0;
    int MediaType = 0;
    int MediaSize = 0;
    bool TrailingStripGiven = false;
    int TrailingStripLength = 0;
    bool Punch = false;
    bool Reinforce = false;
    int ShiftCode = 0;
    int Length = 0;    ///< The drawing's `PaperWidth`, in 1/400 inch.
    int Width = 0;     ///< The drawing's `PaperHeight`, in 1/400 inch.
    int RollWidth = 0; ///< In 1/400 inch; 0: ask the controller.

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const FILE_ENTRY_STRUCT&) const = default;
};

/// What holds for the whole job.
struct ControllerPrintHeader {
    static constexpr std::size_t StoredSize = 41404;

    bool Pending = false; ///< Handed over and not yet taken.
    int FeedRule = 0;
    int MediaSource = 0;
    int CutMethod = 0;    ///< -1 when none is given.
    double CutLength = 0; ///< Inches.
    bool Collate = false;
    bool ReverseCollate = false;
    bool LeadingStripOn = false;
    bool TrailingStripOn = false;
    int LeadingStripLength = 0;
    int TrailingStripLength = 0;
    std::uint32_t FileCount = 0;
    int JobCopies = 0;
    bool MetricUnits = false;
    int AccountId = 0;
    int UserId = 0;
    std::string SetIdentifier;
    bool AllowAutoRotate = false;
    FillPatternTable Patterns;
    std::array<FillPattern, 2> ExtraPatterns; ///< The renderer's entries behind the table.

    SpareBytes Spare;
    void Describe(Layout& layout);
    bool operator==(const ControllerPrintHeader&) const = default;
};

struct ControllerHandoffBlock {
    static constexpr std::string_view BlockName = "ZKPFileMappingObject";

    ControllerPrintHeader Header;
    std::vector<FILE_ENTRY_STRUCT> Files; ///< In print order.

    /// The size that the shared block needs for so many files.
    [[nodiscard]] static std::size_t SizeFor(std::size_t files);
    /// Throws platform::FormatError when the block is too short for its count of files.
    [[nodiscard]] static ControllerHandoffBlock Decode(std::span<const std::uint8_t> block);
    /// `SizeFor(Files.size())` bytes; the stored `FileCount` is that of `Files`.
    [[nodiscard]] std::vector<std::uint8_t> Encode() const;

    /// These two touch only the block's first four bytes, which an idle block also has.
    [[nodiscard]] static bool IsPending(std::span<const std::uint8_t> block);
    static void SetPending(std::span<std::uint8_t> block, bool pending);
};

} // namespace records
