#include "imaging/vectorcode/encoder.h"

#include "imaging/vectorcode/raster_block.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace imaging {
namespace {

constexpr std::uint16_t DefaultPenWidth = 6;

constexpr std::uint8_t LinePatternEffect = 240;
constexpr std::uint8_t FillPatternEffect = 241;
constexpr std::uint8_t LineShadeEffect = 244;
constexpr std::uint8_t FillShadeEffect = 245;

std::int64_t ShadeLevel(int percent)
{
    return std::int64_t{255} * percent / 100;
}

/// Raw bytes are announced by a number, which must not be cut to the largest that can be written.
std::int64_t RawLength(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >> JuvMagnitudeBits != 0)
        throw std::length_error("a data block is too long for vector code");
    return std::ssize(bytes);
}

} // namespace

Encoder::Encoder(int resolution, std::string_view sourceName, int sourceFormat, CodeSink* sink)
    : code_(JuvHeader::StoredSize, sink), conversion_(double(JuvUnitsPerInch) / resolution)
{
    if (resolution <= 0)
        throw std::invalid_argument("the resolution of vector code must be positive");
    header_.sourceName = sourceName;
    header_.sourceFormat = std::uint16_t(sourceFormat);
}

void Encoder::MoveTo(std::int32_t x, std::int32_t y)
{
    if (position_ == JuvPoint{x, y})
        return;
    penUp_ = true;
    ++header_.moveCount;
    position_ = {x, y};
}

void Encoder::DrawTo(std::int32_t x, std::int32_t y)
{
    Draw({x, y}, false);
}

void Encoder::Draw(JuvPoint point, bool inPolygon)
{
    ++header_.drawCount;
    WritePendingPen();
    if (penUp_) {
        const JuvPoint start = Convert(position_);
        if (start != lastWritten_)
            WriteStep(true, start);
    }
    position_ = point;
    const JuvPoint target = Convert(point);
    if (target != lastWritten_ || penUp_ || inPolygon)
        WriteStep(false, target);
    penUp_ = false;
}

void Encoder::Polygon(std::span<const JuvVertex> vertices)
{
    ++header_.polygonCount;
    WritePendingPen();
    code_.Command(JuvCommand::Polygon, std::ssize(vertices));
    const JuvPoint before = position_;
    penUp_ = false;
    for (const JuvVertex& vertex : vertices) {
        if (vertex.penUp) {
            ++header_.moveCount;
            position_ = vertex.point;
        }
        // A move by nothing would read as a command, so such a vertex is drawn.
        if (vertex.penUp && Convert(vertex.point) != lastWritten_)
            WriteStep(true, Convert(vertex.point));
        else
            Draw(vertex.point, true);
    }
    MoveTo(before.x, before.y);
}

void Encoder::SetPenColor(std::uint16_t pen, std::int32_t color)
{
    header_.attributeFlags |= JuvAttribute::PenColor;
    code_.Command(JuvCommand::PenColor, pen);
    code_.Number(color);
}

void Encoder::SetPenWidth(std::uint16_t pen, std::uint16_t width)
{
    header_.attributeFlags |= JuvAttribute::PenWidth;
    code_.Command(JuvCommand::PenWidth, pen);
    code_.Number(width);
}

void Encoder::SetAllPenWidths(std::uint16_t width)
{
    if (width != DefaultPenWidth)
        header_.attributeFlags |= JuvAttribute::PenWidth;
    code_.Command(JuvCommand::PenWidth, EveryPen);
    code_.Number(width);
}

void Encoder::SetEffectMode(int mode)
{
    header_.attributeFlags |= JuvAttribute::EffectMode;
    WriteEffect(0, mode == 2 ? 3 : mode == 0 ? 2 : 1, 0);
}

void Encoder::SetLinePattern(int pattern, std::uint16_t pen)
{
    header_.attributeFlags |= JuvAttribute::LineScreen;
    WriteEffect(pen, LinePatternEffect, pattern);
}

void Encoder::SetFillPattern(int pattern, std::uint16_t pen)
{
    header_.attributeFlags |= JuvAttribute::FillScreen;
    WriteEffect(pen, FillPatternEffect, pattern);
}

void Encoder::SetLineShade(int percent)
{
    header_.attributeFlags |= JuvAttribute::LineScreen;
    WriteEffect(0, LineShadeEffect, ShadeLevel(percent));
}

void Encoder::SetFillShade(int percent)
{
    header_.attributeFlags |= JuvAttribute::FillScreen;
    WriteEffect(0, FillShadeEffect, ShadeLevel(percent));
}

void Encoder::DefinePattern(std::uint16_t number, const JuvPattern& words)
{
    header_.attributeFlags |= JuvAttribute::Pattern;
    code_.Command(JuvCommand::Pattern, number);
    code_.Words(words);
}

void Encoder::DefineSmallPattern(std::uint16_t number, const JuvSmallPattern& rows)
{
    code_.Command(JuvCommand::SmallPattern, number);
    code_.Words(rows);
}

void Encoder::RasterInfo(std::span<const std::uint8_t> head, std::span<const std::uint8_t> rows)
{
    if (rows.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a raster is too long for vector code");
    std::vector<std::uint8_t> counted(head.begin(), head.end());
    SetRasterDataSize(counted, std::uint32_t(rows.size()));
    code_.Command(JuvCommand::RasterInfo, RawLength(counted));
    code_.Pad();
    code_.Raw(counted);
    code_.Raw(rows);
    header_.attributeFlags |= JuvAttribute::Raster;
}

void Encoder::RtlData(std::span<const std::uint8_t> data)
{
    code_.Command(JuvCommand::RtlData, RawLength(data));
    code_.Pad();
    code_.Raw(data);
}

std::vector<std::uint8_t> Encoder::Finish()
{
    if (code_.HasSink())
        throw std::logic_error("a stream that goes to a sink is ended by Close");
    return End();
}

void Encoder::Close()
{
    if (!code_.HasSink())
        throw std::logic_error("a stream in memory is ended by Finish");
    End();
}

std::vector<std::uint8_t> Encoder::End()
{
    // Twice, because readers that look ahead stop when they reach the last bytes.
    code_.Command(JuvCommand::End, 0);
    code_.Command(JuvCommand::End, 0);
    return code_.Finish(StoreJuvHeader(header_));
}

JuvPoint Encoder::Convert(JuvPoint point) const
{
    // Most converters write in stream units already.
    if (scaleFactor_ == 1 && conversion_ == 1.0)
        return point;
    const auto convert = [this](std::int32_t value) {
        using Limits = std::numeric_limits<std::int32_t>;
        return std::int32_t(std::clamp<double>(double(value) * scaleFactor_ * conversion_,
                                               Limits::min(), Limits::max()));
    };
    return {convert(point.x), convert(point.y)};
}

void Encoder::Widen(JuvPoint point)
{
    if (!hasExtents_) {
        header_.minX = header_.maxX = point.x;
        header_.minY = header_.maxY = point.y;
        hasExtents_ = true;
    }
    header_.minX = std::min(header_.minX, point.x);
    header_.maxX = std::max(header_.maxX, point.x);
    header_.minY = std::min(header_.minY, point.y);
    header_.maxY = std::max(header_.maxY, point.y);
}

void Encoder::WritePendingPen()
{
    if (!pendingPen_)
        return;
    if (*pendingPen_ < header_.pensUsed.size())
        header_.pensUsed.set(*pendingPen_);
    code_.Command(JuvCommand::Pen, *pendingPen_);
    pendingPen_.reset();
}

void Encoder::WriteStep(bool penUp, JuvPoint target)
{
    // A stroke from the origin has no move before it that would have counted its start.
    if (!penUp && lastWritten_ == JuvPoint{})
        Widen(lastWritten_);
    Widen(target);
    code_.Bits(penUp, 1);
    code_.Number(std::int64_t{target.x} - lastWritten_.x);
    code_.Number(std::int64_t{target.y} - lastWritten_.y);
    lastWritten_ = target;
}

void Encoder::WriteEffect(std::uint16_t pen, std::uint8_t code, std::int64_t parameter)
{
    code_.Command(JuvCommand::PenEffect, pen);
    code_.Number(std::uint16_t(parameter * 256 + code));
}

} // namespace imaging
