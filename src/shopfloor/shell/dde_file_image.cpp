#include "shopfloor/shell/dde_file_image.h"

#include "platform/error.h"
#include "records/layout.h"

#include <algorithm>

namespace shopfloor::shell {
namespace {

constexpr std::size_t RecordSize = 704;
constexpr std::size_t FileNameAt = 180;
constexpr std::size_t PenSetFileNameAt = 440;

/// The record is an excerpt of the drawing's stored bytes, with each flag widened to four bytes.
struct Excerpt {
    std::size_t inRecord;
    std::size_t inDrawing;
    std::size_t length;
    std::size_t recordStep = 1;
    std::uint8_t readBits = 0xFF;
    std::uint8_t writtenBits = 0xFF;
};

constexpr Excerpt Excerpts[] = {
    {0, 0, 8},                    // paper size
    {8, 16, 8},                   // drawing size
    {16, 32, 52},                 // offsets, extents, copies, media
    {72, 88, 40},                 // scales, window, border, margin
    {112, 128, 4, 4},             // window, white-out, border and margin flags
    {128, 132, 1, 1, 0x0F, 0x0F}, // mirror
    {132, 133, 8, 4},             // rotation, alignment, marks
    {164, 144, 10},               // units, file format, plot area and space
    {174, 154, 1, 1, 0xFF, 0x0F}, // metric plot
    {175, 155, 5},                // plot options and scale
    {FileNameAt, 452, records::PathWidth},
    {PenSetFileNameAt, 712, records::PathWidth},
};

void RequireWhole(std::span<const std::uint8_t> record)
{
    const auto terminated = [&](std::size_t at) {
        return std::ranges::count(record.subspan(at, records::PathWidth), 0) > 0;
    };
    if (record.size() < RecordSize || !terminated(FileNameAt) || !terminated(PenSetFileNameAt))
        throw platform::FormatError("A DDE client sent a damaged drawing record.");
}

} // namespace

std::vector<std::uint8_t> EncodeDdeFileImage(const records::StoredImage& drawing)
{
    const auto stored = records::Encode(drawing);
    std::vector<std::uint8_t> record(RecordSize);
    for (const Excerpt& part : Excerpts) {
        for (std::size_t i = 0; i < part.length; ++i)
            record[part.inRecord + i * part.recordStep] =
                stored[part.inDrawing + i] & part.readBits;
    }
    return record;
}

std::string DdeFileImagePath(std::span<const std::uint8_t> record)
{
    return ApplyDdeFileImage(record, {}).FileName;
}

records::StoredImage ApplyDdeFileImage(std::span<const std::uint8_t> record,
                                       const records::StoredImage& drawing)
{
    RequireWhole(record);
    auto stored = records::Encode(drawing);
    for (const Excerpt& part : Excerpts) {
        for (std::size_t i = 0; i < part.length; ++i) {
            std::uint8_t& target = stored[part.inDrawing + i];
            const std::uint8_t sent = record[part.inRecord + i * part.recordStep];
            target = (target & ~part.writtenBits) | (sent & part.writtenBits);
        }
    }
    return records::Decode<records::StoredImage>(stored);
}

} // namespace shopfloor::shell
