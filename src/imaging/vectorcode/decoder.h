// Plays a vector-code stream of either format back into a sink.
#pragma once

#include "imaging/vectorcode/juv_header.h"

namespace imaging {

/// Receives the elements of a stream. Steps are relative, in 1/400 inch, and start at (0, 0); a
/// stream can make their sum overflow 32 bits. Operands are as the stream has them, unchecked.
class VectorSink {
public:
    virtual ~VectorSink() = default;

    virtual void MoveBy(std::int32_t dx, std::int32_t dy) = 0;
    /// Returns false to stop the decoding.
    virtual bool LineBy(std::int32_t dx, std::int32_t dy) = 0;
    virtual void ChangePen(std::uint16_t /*pen*/) {}
    /// The next `count` steps are the vertices of a polygon.
    virtual void Polygon(std::int32_t /*count*/) {}
    /// 32 x 32 patterns arrive tiled to 64 x 64.
    virtual void Pattern(std::uint16_t /*number*/, const JuvPattern& /*words*/) {}
    virtual void PenColor(std::uint16_t /*pen*/, std::uint32_t /*color*/) {}
    /// `pen` may be `EveryPen`.
    virtual void PenWidth(std::uint16_t /*pen*/, std::uint16_t /*width*/) {}
    /// The low byte is the effect's code and the high byte its parameter.
    virtual void PenEffect(std::uint16_t /*pen*/, std::uint16_t /*effect*/) {}
    /// `block` lies in the stream: `headSize` bytes of head, then the rows. See raster_block.h.
    virtual void RasterInfo(std::span<const std::uint8_t> /*block*/, std::size_t /*headSize*/) {}
    virtual void RtlData(std::span<const std::uint8_t> /*data*/) {}
    /// An element that means nothing was skipped.
    virtual void Skipped(const std::string& /*complaint*/) {}
    /// The stream has been read up to `end`, and is read on from there: heard at the first element
    /// that ends `PassedEvery` bytes or more after the last time, whatever the stream holds.
    virtual void Passed(const std::uint8_t* /*end*/) {}
    static constexpr std::ptrdiff_t PassedEvery = std::ptrdiff_t{1} << 20;
};

enum class DecodeEnd {
    Complete,  ///< the end command was reached and everything before it understood
    Stopped,   ///< by the sink
    OutOfData, ///< the stream is cut short; every whole element was delivered
    Damaged,   ///< elements were skipped, or the rest could not be read
};

class Decoder {
public:
    /// Borrows the stream. Nothing when it is shorter than its header.
    static std::optional<Decoder> Open(std::span<const std::uint8_t> stream);

    const JuvHeader& Header() const { return header_; }
    /// Plays the whole stream; may be called again, and from several threads at once.
    [[nodiscard]] DecodeEnd Play(VectorSink& sink) const;

private:
    Decoder(JuvHeader header, std::span<const std::uint8_t> code)
        : header_(std::move(header)), code_(code)
    {}

    JuvHeader header_;
    std::span<const std::uint8_t> code_;
};

} // namespace imaging
