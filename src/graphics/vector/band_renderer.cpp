#include "graphics/vector/band_renderer.h"

#include "graphics/raster/polygon.h"
#include "graphics/vector/code_walker.h"
#include "graphics/vector/list_feed.h"

#include <cstdlib>
#include <vector>

namespace graphics {
namespace {

constexpr std::size_t MaxConvexVertices = 5;

class ListBuilder final : public CodeWalker {
public:
    ListBuilder(const VectorScene& scene, const RenderOptions& options,
                const RasterBlockPlacer& placeBlock, ListFeed& list)
        : CodeWalker(scene, options, Surface::Bands, false), placeBlock_(placeBlock), list_(list)
    {}

private:
    struct LineStyles {
        bool visible;
        ListFeed::StyleId steep;
        ListFeed::StyleId flat;
    };

    struct AreaStyles {
        ListFeed::StyleId convex;
        ListFeed::StyleId general;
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

    /// What the styles of lines are made of.
    struct LineInputs {
        int width;
        LineEnd end;
        bool opaque;
        Mask steep;
        std::optional<Mask> flat;

        bool operator==(const LineInputs&) const = default;
    };

    // Lines and convex polygons repeat every 32 pixels, even with a drawing's larger pattern.
    // A drawing goes back and forth between a few pens far more often than it has pens, so the
    // styles of the last few are kept for a pen that draws the same.
    LineStyles MakeLineStyles()
    {
        std::optional<Mask> flat = Pens().FlatLineMask();
        LineInputs inputs{Pens().Width(), Pens().End(), Pens().IsOpaque(),
                          flat ? Pens().PenMask() : Pens().LineMask(), std::move(flat)};
        for (const auto& [made, styles] : recentLines_) {
            if (made == inputs)
                return styles;
        }
        const auto add = [&](const Mask& mask) {
            return list_.AddStyle({{inputs.width, inputs.end, InkOf(mask.FirstQuarter())}});
        };
        const ListFeed::StyleId steep = add(inputs.steep);
        const LineStyles styles{inputs.width > 0, steep, inputs.flat ? add(*inputs.flat) : steep};
        if (recentLines_.size() < RecentLines)
            recentLines_.emplace_back(std::move(inputs), styles);
        else
            recentLines_[nextRecentLine_++ % RecentLines] = {std::move(inputs), styles};
        return styles;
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
    ListFeed& list_;
    std::optional<LineStyles> lineStyles_;
    static constexpr std::size_t RecentLines = 16;
    std::vector<std::pair<LineInputs, LineStyles>> recentLines_;
    std::size_t nextRecentLine_ = 0;
    std::optional<AreaStyles> areaStyles_;
};

} // namespace

DisplayList DecodeForBands(const VectorScene& scene, const RenderOptions& options,
                           const RasterBlockPlacer& placeBlock)
{
    DisplayList list(scene.clip);
    ListFeed feed(list);
    ListBuilder(scene, options, placeBlock, feed).Walk();
    feed.Finish();
    list.Finish();
    return list;
}

} // namespace graphics
