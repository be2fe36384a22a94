#include "records/printing_command.h"

#include "records/image.h"
#include "records/layout.h"

#include <bit>

namespace records {

namespace {

/// What a print command holds in place of five flag bytes of a drawing.
struct PackedFlags {
    static constexpr std::size_t FlagsAt = 130;
    /// Where the bytes of the pen width go, lowest first.
    static constexpr std::array<std::size_t, 4> PenWidthAt = {131, 129, 128, 134};

    static void Describe(Layout layout, Image& drawing)
    {
        layout.Bits(FlagsAt, 0, 1, drawing.BorderRemoval);
        layout.Bits(FlagsAt, 1, 1, drawing.PaperMarginFlag);
        layout.Bits(FlagsAt, 2, 1, drawing.WhiteOutFlag);
        layout.Bits(FlagsAt, 3, 1, drawing.WindowFlag);
        layout.Bits(FlagsAt, 4, 1, drawing.Rotate90);
        layout.Bits(FlagsAt, 5, 1, drawing.KeepFile);

        auto width = std::bit_cast<std::array<std::uint8_t, 4>>(drawing.MinPenWidth);
        for (std::size_t i = 0; i < width.size(); ++i)
            layout.U8(PenWidthAt[i], width[i]);
        drawing.MinPenWidth = std::bit_cast<int>(width);
    }
};

} // namespace

void PRINTING_COMMAND::Describe(Layout& layout)
{
    layout.U32(0, Code);
    detail::RequireSize(PayloadSize, Payload.size());
    Payload.resize(PayloadSize);
    layout.Raw(8, Payload);
    layout.U32(7960, Id);
}

std::span<std::uint8_t> PRINTING_QUEUE::Slot(std::span<std::uint8_t> block, std::size_t index)
{
    const std::size_t at = StoredSize + index * PRINTING_COMMAND::StoredSize;
    detail::RequireSize(block.size(), at + PRINTING_COMMAND::StoredSize);
    return block.subspan(at, PRINTING_COMMAND::StoredSize);
}

void PRINTING_QUEUE::Describe(Layout& layout)
{
    layout.U32(0, Limit);
    layout.U32(4, Size);
    layout.U32(8, Count);
    layout.U32(12, LastId);
}

std::vector<std::uint8_t> PackImage(const Image& drawing)
{
    std::vector<std::uint8_t> payload = Encode(drawing.Stored());
    payload[PackedFlags::FlagsAt] = 0;
    Image flags = drawing.CopyAlone();
    PackedFlags::Describe(Layout::Writing(payload), flags);
    return payload;
}

Image UnpackImage(std::span<const std::uint8_t> payload)
{
    Image drawing(Decode<StoredImage>(payload));
    PackedFlags::Describe(Layout::Reading(payload), drawing);

    // The packed bytes must not be remembered as the drawing's own.
    std::vector<std::uint8_t> plain = Encode(drawing.Stored());
    plain[PackedFlags::FlagsAt] = 0;
    for (const std::size_t at : PackedFlags::PenWidthAt)
        plain[at] = 0;
    drawing.Spare = SpareBytes(plain);
    return drawing;
}

} // namespace records
