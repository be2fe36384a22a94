// What the band and device renderers share: following the code's positions, polygons and pens.
#pragma once

#include "graphics/pens/pen_state.h"
#include "graphics/vector/scene.h"
#include "imaging/vectorcode/decoder.h"

namespace graphics {

class CodeWalker : private imaging::VectorSink {
public:
    /// Plays the scene's code. False when `OnLine` stopped it. Throws platform::FormatError when
    /// the code is damaged or incomplete.
    bool Walk();

protected:
    /// `turnPatternsOver` is for devices whose y axis points up.
    CodeWalker(const VectorScene& scene, const RenderOptions& options, Surface surface,
               bool turnPatternsOver);

    struct Line {
        Point from;
        Point to;
        bool startsRun; ///< it does not continue the line before it
        bool isDot;     ///< it has no length in the drawing, not just on the page
    };

    /// Returns false to stop.
    virtual bool OnLine(const Line& line) = 0;
    virtual void OnPolygon(std::span<const PathPoint> vertices) = 0;
    /// Comes before any command that may change what the pen draws with.
    virtual void BeforePenChange() = 0;
    virtual void OnRasterBlock(std::span<const std::uint8_t> block) = 0;

    const VectorScene& Scene() const { return scene_; }
    const PenState& Pens() const { return pens_; }

private:
    void MoveBy(std::int32_t dx, std::int32_t dy) final;
    bool LineBy(std::int32_t dx, std::int32_t dy) final;
    void ChangePen(std::uint16_t pen) final;
    void Polygon(std::int32_t count) final;
    void Pattern(std::uint16_t number, const imaging::JuvPattern& words) final;
    void PenColor(std::uint16_t pen, std::uint32_t color) final;
    void PenWidth(std::uint16_t pen, std::uint16_t width) final;
    void PenEffect(std::uint16_t pen, std::uint16_t effect) final;
    void RasterInfo(std::span<const std::uint8_t> block, std::size_t headSize) final;
    void RtlData(std::span<const std::uint8_t> data) final;
    void Passed(const std::uint8_t* end) final;

    void Step(std::int32_t dx, std::int32_t dy);
    void AddVertex(bool move);
    PenState& ChangingPens();

    const VectorScene& scene_;
    PenState pens_;
    PatternTurn patternTurn_;
    Surface surface_;
    std::int64_t x_ = 0; ///< drawing units
    std::int64_t y_ = 0;
    Point position_; ///< page pixels
    bool penUp_ = true;
    std::vector<PathPoint> vertices_;
    std::int32_t verticesToCome_ = 0;
    bool warnedOfNesting_ = false;
};

} // namespace graphics
