#include "graphics/vector/code_walker.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "uistrings/vector_rendering.h"

#include <utility>

namespace graphics {

CodeWalker::CodeWalker(const VectorScene& scene, const RenderOptions& options, Surface surface,
                       bool turnPatternsOver)
    : scene_(scene),
      pens_(scene.pens, options, surface, scene.transform.placement.FixedScale()),
      patternTurn_{scene.transform.placement.Has(records::BandFlag::Flip) != turnPatternsOver,
                   scene.transform.IsRotated()},
      surface_(surface),
      position_(scene.transform.ConvertCoords(0, 0))
{}

bool CodeWalker::Walk()
{
    if (scene_.code.empty())
        throw platform::FormatError(msg::VectorCodeNotOpen(scene_.name));
    const auto decoder = imaging::Decoder::Open(scene_.code);
    if (!decoder)
        throw platform::FormatError(msg::VectorCodeHasNoHeader(scene_.name));

    const imaging::DecodeEnd end = decoder->Play(*this);
    if (end == imaging::DecodeEnd::Stopped)
        return false;
    if (end != imaging::DecodeEnd::Complete || verticesToCome_ > 0)
        throw platform::FormatError(msg::VectorCodeIsDamaged(scene_.name));
    return true;
}

void CodeWalker::Step(std::int32_t dx, std::int32_t dy)
{
    x_ += dx;
    y_ += dy;
    position_ = scene_.transform.ConvertCoords(x_, y_);
}

void CodeWalker::MoveBy(std::int32_t dx, std::int32_t dy)
{
    Step(dx, dy);
    penUp_ = true;
    if (verticesToCome_ > 0)
        AddVertex(true);
}

bool CodeWalker::LineBy(std::int32_t dx, std::int32_t dy)
{
    const Point from = position_;
    Step(dx, dy);
    if (verticesToCome_ == 0)
        return OnLine({from, position_, std::exchange(penUp_, false), dx == 0 && dy == 0});
    AddVertex(vertices_.empty());
    return true;
}

void CodeWalker::Polygon(std::int32_t count)
{
    if (verticesToCome_ > 0 && !std::exchange(warnedOfNesting_, true))
        platform::Tell(msg::PolygonInsidePolygon(scene_.name));
    vertices_.clear();
    verticesToCome_ = std::max(count, 0);
}

void CodeWalker::AddVertex(bool move)
{
    vertices_.push_back({position_, move});
    if (--verticesToCome_ == 0) {
        OnPolygon(vertices_);
        penUp_ = true;
    }
}

PenState& CodeWalker::ChangingPens()
{
    BeforePenChange();
    penUp_ = true;
    return pens_;
}

void CodeWalker::ChangePen(std::uint16_t pen)
{
    ChangingPens().SelectPen(pen);
}

void CodeWalker::Pattern(std::uint16_t number, const imaging::JuvPattern& words)
{
    ChangingPens().StorePattern(number, MaskOfDownload(words, patternTurn_));
}

void CodeWalker::PenColor(std::uint16_t pen, std::uint32_t color)
{
    ChangingPens().SetColour(pen, color);
}

void CodeWalker::PenWidth(std::uint16_t pen, std::uint16_t width)
{
    ChangingPens().SetWidth(pen, width);
}

void CodeWalker::PenEffect(std::uint16_t pen, std::uint16_t effect)
{
    ChangingPens().SetEffect(pen, effect);
}

void CodeWalker::RasterInfo(std::span<const std::uint8_t> block, std::size_t)
{
    OnRasterBlock(block);
}

void CodeWalker::RtlData(std::span<const std::uint8_t> data)
{
    if (surface_ == Surface::Device)
        platform::Show(
            {.message = fmt::format("Length: {}\n", data.size()), .caption = "RTL-DATA"});
}

void CodeWalker::Passed(const std::uint8_t* end)
{
    if (scene_.passed)
        scene_.passed(end);
}

} // namespace graphics
