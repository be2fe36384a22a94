#include "graphics/vector/band_renderer.h"

#include "graphics/raster/polygon.h"
#include "graphics/vector/code_walker.h"

#include <cstdlib>

namespace graphics {
namespace {

constexpr std::size_t MaxConvexVertices = 5;

class ListBuilder final : public CodeWalker {
public:
    ListBuilder(const VectorScene& scene, const RenderOptions& options,
                const RasterBlockPlacer& placeBlock, DisplayList& list)
        : CodeWalker(scene, options, Surface::Bands, false), placeBlock_(placeBlock), list_(list)
    {}

private:
    struct LineStyles {
        bool visible;
        DisplayList::StyleId steep;
        DisplayList::StyleId flat;
    };

    struct AreaStyles {
        DisplayList::StyleId convex;
        DisplayList::StyleId general;
    };

    bool OnLine(const Line& line) override
    {
        if (!lineStyles_)
            lineStyles_ = MakeLineStyles();
        if (lineStyles_->visible && (line.startsRun || line.from != line.to)) {
            const bool flat = std::abs(line.to.y - line.from.y) < std::abs(line.to.x - line.from.x);
            list_.AddLine(line.from, line.to, flat ? lineStyles_->flat : lineStyles_->steep);
        }
        return true;
    }

    void OnPolygon(std::span<const PathPoint> vertices) override
    {
        if (vertices.size() < 3 || Pens().Width() == 0)
            return;
        if (!areaStyles_)
            areaStyles_ = MakeAreaStyles();
        if (vertices.size() <= MaxConvexVertices && IsYMonotonePolygon(vertices))
            list_.AddConvexPolygon(vertices, areaStyles_->convex);
        else
            list_.AddPolygon(vertices, areaStyles_->general);
    }

    void BeforePenChange() override
    {
        lineStyles_.reset();
        areaStyles_.reset();
    }

    void OnRasterBlock(std::span<const std::uint8_t> block) override
    {
        if (auto picture = placeBlock_ ? placeBlock_(block, Scene()) : nullptr)
            list_.AddPicture(std::move(picture));
    }

    Ink InkOf(const Mask& mask, const std::optional<Mask>& spared = {})
    {
        if (mask.IsSolid())
            return {};
        return {list_.Keep(mask), Pens().IsOpaque(), spared ? list_.Keep(*spared) : nullptr};
    }

    // Lines and convex polygons repeat every 32 pixels, even with a drawing's larger pattern.
    LineStyles MakeLineStyles()
    {
        const auto add = [&](const Mask& mask) {
            return list_.AddStyle({{Pens().Width(), Pens().End(), InkOf(mask.FirstQuarter())}});
        };
        const bool visible = Pens().Width() > 0;
        if (const std::optional<Mask> flat = Pens().FlatLineMask())
            return {visible, add(Pens().PenMask()), add(*flat)};
        const DisplayList::StyleId style = add(Pens().LineMask());
        return {visible, style, style};
    }

    AreaStyles MakeAreaStyles()
    {
        const auto add = [&](const Mask& mask) {
            return list_.AddStyle({{.ink = InkOf(mask, Pens().SparedByFill())}, Pens().Rule()});
        };
        const Mask mask = Pens().FillMask();
        return {add(mask.FirstQuarter()), add(mask)};
    }

    const RasterBlockPlacer& placeBlock_;
    DisplayList& list_;
    std::optional<LineStyles> lineStyles_;
    std::optional<AreaStyles> areaStyles_;
};

} // namespace

DisplayList DecodeForBands(const VectorScene& scene, const RenderOptions& options,
                           const RasterBlockPlacer& placeBlock)
{
    DisplayList list(scene.clip);
    ListBuilder(scene, options, placeBlock, list).Walk();
    list.Finish();
    return list;
}

} // namespace graphics
