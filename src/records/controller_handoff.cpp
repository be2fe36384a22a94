#include "records/controller_handoff.h"

#include "records/layout.h"

namespace records {

namespace {

constexpr std::size_t PendingAt = 0;
constexpr std::size_t SizeWithoutFiles = 41494;

} // namespace

void FILE_ENTRY_STRUCT::Describe(Layout& layout)
{
    layout.I32(0, Copies);
    layout.I32(4, FoldOn);
    layout.I32(8, FoldMethod);
    layout.I32(12, FoldOrientation);
    layout.I32(16, FoldEdge);
    layout.I32(20, FoldWidth);
    layout.I32(24, FoldLength);
    layout.I32(28, FoldEdgeGiven);
    layout.I32(32, PacketSizeGiven);
    layout.I32(36, Deposit);
    layout.I32(40, MediaType);
    layout.I32(44, MediaSize);
    layout.I32(48, TrailingStripGiven);
    layout.I32(52, TrailingStripLength);
    layout.I32(56, Punch);
    layout.I32(60, Reinforce);
    layout.U8(64, ShiftCode);
    layout.I32(68, Length);
    layout.I32(72, Width);
    layout.I32(76, RollWidth);
}

void ControllerPrintHeader::Describe(Layout& layout)
{
    layout.I32(PendingAt, Pending);
    layout.I32(4, FeedRule);
    layout.I32(8, MediaSource);
    layout.I32(12, CutMethod);
    layout.F64(20, CutLength);
    layout.I32(28, Collate);
    layout.I32(32, ReverseCollate);
    layout.I32(36, LeadingStripOn);
    layout.I32(40, TrailingStripOn);
    layout.I32(44, LeadingStripLength);
    layout.I32(48, TrailingStripLength);
    layout.U32(52, FileCount);
    layout.I32(56, JobCopies);
    layout.I32(60, MetricUnits);
    layout.I32(64, AccountId);
    layout.I32(68, UserId);
    layout.Text(72, 41, SetIdentifier);
    layout.I32(116, AllowAutoRotate);
    layout.Part(120, Patterns);
    layout.Parts(41080, ExtraPatterns);
}

std::size_t ControllerHandoffBlock::SizeFor(std::size_t files)
{
    return SizeWithoutFiles + files * FILE_ENTRY_STRUCT::StoredSize;
}

ControllerHandoffBlock ControllerHandoffBlock::Decode(std::span<const std::uint8_t> block)
{
    ControllerHandoffBlock handoff{records::Decode<ControllerPrintHeader>(block), {}};
    const auto entries = block.subspan(ControllerPrintHeader::StoredSize);
    detail::RequireSize(entries.size(), handoff.Header.FileCount * FILE_ENTRY_STRUCT::StoredSize);
    handoff.Files.resize(handoff.Header.FileCount);
    Layout::Reading(entries).Parts(0, handoff.Files);
    return handoff;
}

std::vector<std::uint8_t> ControllerHandoffBlock::Encode() const
{
    ControllerHandoffBlock handoff = *this;
    handoff.Header.FileCount = static_cast<std::uint32_t>(Files.size());
    std::vector<std::uint8_t> block(SizeFor(Files.size()));
    Layout layout = Layout::Writing(block);
    layout.Part(0, handoff.Header);
    layout.Parts(ControllerPrintHeader::StoredSize, handoff.Files);
    return block;
}

bool ControllerHandoffBlock::IsPending(std::span<const std::uint8_t> block)
{
    bool pending = false;
    Layout::Reading(block).I32(PendingAt, pending);
    return pending;
}

void ControllerHandoffBlock::SetPending(std::span<std::uint8_t> block, bool pending)
{
    Layout::Writing(block).I32(PendingAt, pending);
}

} // namespace records
