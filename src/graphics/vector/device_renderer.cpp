#include "graphics/vector/device_renderer.h"

#include "graphics/raster/clip.h"
#include "graphics/vector/code_walker.h"

namespace graphics {
namespace {

constexpr std::size_t BatchPoints = 2000;
constexpr int FrameCount = 3;

class DeviceRenderer final : public CodeWalker {
public:
    DeviceRenderer(const VectorScene& scene, const RenderOptions& options, DeviceSink& sink,
                   const RasterBlockPlacer& placeBlock)
        : CodeWalker(scene, options, Surface::Device, sink.IsPlotWriter()),
          options_(options),
          sink_(sink),
          placeBlock_(placeBlock),
          drawsVectors_(options.drawVectors && !scene.clip.Empty())
    {}

    DeviceResult Run()
    {
        result_.cancelled = !Walk();
        FlushLines();
        return std::move(result_);
    }

private:
    bool OnLine(const Line& line) override
    {
        Point from = line.from;
        Point to = line.to;
        if (line.startsRun)
            inRun_ = false;
        if (!drawsVectors_ || !ClipSegment(from, to, Scene().clip)) {
            inRun_ = false;
        } else if (line.isDot) {
            if (Pens().Width() > 0)
                ReadySink().Dot(to);
        } else {
            AddToBatch(from, to);
        }
        return ++linesSeen_ % BatchPoints != 0 || !options_.cancelRequested ||
               !options_.cancelRequested();
    }

    void AddToBatch(Point from, Point to)
    {
        if (!inRun_ || batch_.back().at != from)
            batch_.push_back({from, true});
        else if (from == to)
            return;
        batch_.push_back({to, false});
        inRun_ = true;
        if (batch_.size() >= BatchPoints)
            FlushLines();
    }

    void FlushLines()
    {
        if (!batch_.empty() && (Pens().Width() > 0 || !Pens().Table().fromPenSet))
            ReadySink().Polyline(batch_);
        batch_.clear();
        inRun_ = false;
    }

    void OnPolygon(std::span<const PathPoint> vertices) override
    {
        const auto isFirst = [&](const PathPoint& p) { return p.at == vertices.front().at; };
        if (!drawsVectors_ || Pens().Width() == 0 || std::ranges::all_of(vertices, isFirst))
            return;
        FlushLines();
        if (options_.outlinePolygons)
            Outline(vertices);
        else if (AllInside(vertices, Scene().clip))
            Fill(vertices);
        else
            Fill(ClipPolygon(vertices, Scene().clip));
    }

    void Fill(std::span<const PathPoint> vertices)
    {
        if (vertices.size() > 2)
            ReadySink().FillPolygon(vertices);
    }

    void Outline(std::span<const PathPoint> vertices)
    {
        ForEachContour(vertices, [&](std::span<const PathPoint> ring) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                Point from = ring[i].at;
                Point to = ring[(i + 1) % ring.size()].at;
                if (ClipSegment(from, to, Scene().clip))
                    AddToBatch(from, to);
            }
        });
    }

    void BeforePenChange() override
    {
        FlushLines();
        sinkHasPen_ = false;
    }

    void OnRasterBlock(std::span<const std::uint8_t> block) override
    {
        if (!options_.drawRasterBlocks || !placeBlock_)
            return;
        if (auto picture = placeBlock_(block, Scene()))
            result_.pictures.push_back(std::move(picture));
    }

    DeviceSink& ReadySink()
    {
        if (!sinkHasPen_)
            sink_.SelectPen(CurrentPen());
        sinkHasPen_ = true;
        return sink_;
    }

    DevicePen CurrentPen() const
    {
        using records::PenMapping;
        const PenState& pens = Pens();
        const Colour colour = pens.Current().colour;
        const bool mapsColours =
            pens.Table().Has(PenMapping::Colours | PenMapping::ColoursToPatterns);
        DevicePen pen{.number = pens.Number(),
                      .colour = colour,
                      .shownColour = mapsColours ? colour : VisibleColour(colour, Scene().negative),
                      .width = pens.Width(),
                      .end = pens.End(),
                      .transparency = pens.Current().transparency,
                      .fromPenSet = pens.Table().fromPenSet,
                      .screened = Scene().screenedLines,
                      .negative = Scene().negative,
                      .pattern = pens.PenMask(),
                      .fillRule = pens.Rule()};
        if (pens.LineScreen() != 0)
            pen.lineScreen = {pens.LineScreen(), pens.LineMask()};
        if (pens.Fill() != 0)
            pen.fill = {pens.Fill(), pens.FillMask()};
        return pen;
    }

    const RenderOptions& options_;
    DeviceSink& sink_;
    const RasterBlockPlacer& placeBlock_;
    bool drawsVectors_;
    DeviceResult result_;
    std::vector<PathPoint> batch_;
    bool inRun_ = false;
    bool sinkHasPen_ = false;
    std::size_t linesSeen_ = 0;
};

} // namespace

DeviceResult RenderJUVToDC(const VectorScene& scene, const RenderOptions& options, DeviceSink& sink,
                           const RasterBlockPlacer& placeBlock)
{
    DeviceResult result;
    if (options.drawVectors || options.drawRasterBlocks)
        result = DeviceRenderer(scene, options, sink, placeBlock).Run();

    if (options.drawFrame) {
        const Rect& extents = scene.extents;
        const Rect frame{extents.left, extents.top, extents.right + 1, extents.bottom + 1};
        for (int inset = 0; inset < FrameCount; ++inset)
            sink.FocusRect(frame.Grown(-inset));
    }
    return result;
}

} // namespace graphics
