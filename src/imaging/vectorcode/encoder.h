// Writes one vector-code stream, into memory (save what `Finish` returns) or, as it goes, into a
// sink.
#pragma once

#include "imaging/vectorcode/code_writer.h"
#include "imaging/vectorcode/juv_header.h"

#include <string_view>

namespace imaging {

struct JuvPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const JuvPoint&) const = default;
};

struct JuvVertex {
    JuvPoint point;
    /// The vertex begins a contour. A polygon's first vertex should.
    bool penUp = false;
};

class Encoder {
public:
    /// Coordinates are given in 1/`resolution` inch. `sourceFormat` is a file-format code. With a
    /// sink, the stream goes there as it is written, and ends with `Close`.
    Encoder(int resolution, std::string_view sourceName, int sourceFormat,
            CodeSink* sink = nullptr);

    /// Moves cost nothing until a draw follows.
    void MoveTo(std::int32_t x, std::int32_t y);
    /// A draw of no length is kept only after a move, as a dot.
    void DrawTo(std::int32_t x, std::int32_t y);
    /// Leaves the current position where it was.
    void Polygon(std::span<const JuvVertex> vertices);
    /// Written before the next draw or polygon.
    void SelectPen(std::uint16_t pen) { pendingPen_ = pen; }
    /// Multiplies all later coordinates.
    void SetScaleFactor(int factor) { scaleFactor_ = factor; }

    JuvPoint Position() const { return position_; }
    bool PenIsUp() const { return penUp_; }

    /// `color` is 0x00BBGGRR.
    void SetPenColor(std::uint16_t pen, std::int32_t color);
    void SetPenWidth(std::uint16_t pen, std::uint16_t width);
    void SetAllPenWidths(std::uint16_t width);
    /// Mode 2 writes effect 3, mode 0 effect 2, and any other effect 1.
    void SetEffectMode(int mode);
    void SetFillPattern(int pattern, std::uint16_t pen);
    void SetLinePattern(int pattern, std::uint16_t pen);
    void SetFillShade(int percent);
    void SetLineShade(int percent);
    void DefinePattern(std::uint16_t number, const JuvPattern& words);
    void DefineSmallPattern(std::uint16_t number, const JuvSmallPattern& rows);

    /// Writes a raster block: its head, whose count of further bytes is set here, and the row
    /// records. See raster_block.h. The extents are not widened: call `IncludeInExtents`.
    void RasterInfo(std::span<const std::uint8_t> head, std::span<const std::uint8_t> rows);
    void RtlData(std::span<const std::uint8_t> data);
    /// Widens the extents by a point, in the caller's units, without drawing.
    void IncludeInExtents(std::int32_t x, std::int32_t y) { Widen(Convert({x, y})); }

    /// The header as it would be written now.
    const JuvHeader& Header() const { return header_; }
    /// Ends the stream and gives it away. Only `Header` may be called afterwards.
    [[nodiscard]] std::vector<std::uint8_t> Finish();
    /// Ends a stream that goes to a sink: the header, with its counts and extents, comes last, over
    /// the head. Only `Header` may be called afterwards.
    void Close();

private:
    JuvPoint Convert(JuvPoint point) const;
    void Widen(JuvPoint point);
    void WritePendingPen();
    void WriteStep(bool penUp, JuvPoint target);
    void WriteEffect(std::uint16_t pen, std::uint8_t code, std::int64_t parameter);
    void Draw(JuvPoint point, bool inPolygon);
    std::vector<std::uint8_t> End();

    CodeWriter code_;
    JuvHeader header_;
    bool hasExtents_ = false;
    double conversion_;
    int scaleFactor_ = 1;
    std::optional<std::uint16_t> pendingPen_ = 1;
    JuvPoint position_;    ///< in the caller's units
    JuvPoint lastWritten_; ///< in stream units
    bool penUp_ = false;
};

} // namespace imaging
