#include "imaging/vectorcode/decoder.h"

#include "imaging/vectorcode/code_reader.h"
#include "imaging/vectorcode/older_format.h"
#include "imaging/vectorcode/raster_block.h"

namespace imaging {
namespace {

/// Plays format 401, element by element.
class Player {
public:
    Player(ByteView code, VectorSink& sink) : code_(code), sink_(sink) {}

    DecodeEnd Play()
    {
        for (;;) {
            if (const auto end = PlaySteps())
                return *end;
            const auto command = JuvCommand(code_.Bits(JuvCommandBits));
            const std::int32_t operand = code_.Number();
            if (!code_.Good())
                return code_.Failure();
            if (const auto end = PlayCommand(command, operand))
                return *end;
            previousKind_ = int(command);
        }
    }

private:
    static constexpr int DrawKind = 0;
    static constexpr int MoveKind = 16;

    /// Plays the steps up to the next command. A drawing may have no command for all its length
    /// (one pen and no areas), so the sink hears how far the stream was read between steps too.
    std::optional<DecodeEnd> PlaySteps()
    {
        CodeReader code = code_; // a local copy stays in registers across the sink's calls
        for (;;) {
            if (code.Reached() >= nextPass_) {
                sink_.Passed(code.Reached());
                nextPass_ = code.Reached() + VectorSink::PassedEvery;
            }
            const bool penUp = code.Bits(1) != 0;
            const std::int32_t dx = code.Number();
            const std::int32_t dy = code.Number();
            if (!code.Good())
                return code.Failure();
            if (penUp && dx == 0 && dy == 0)
                break;
            previousKind_ = penUp ? MoveKind : DrawKind;
            if (penUp)
                sink_.MoveBy(dx, dy);
            else if (!sink_.LineBy(dx, dy))
                return DecodeEnd::Stopped;
        }
        code_ = code;
        return std::nullopt;
    }

    std::optional<DecodeEnd> PlayCommand(JuvCommand command, std::int32_t operand)
    {
        switch (command) {
        case JuvCommand::Polygon: sink_.Polygon(operand); return std::nullopt;
        case JuvCommand::Pen: sink_.ChangePen(std::uint16_t(operand)); return std::nullopt;
        case JuvCommand::PenColor:
        case JuvCommand::PenWidth:
        case JuvCommand::PenEffect: return PlayPenAttribute(command, std::uint16_t(operand));
        case JuvCommand::SmallPattern:
        case JuvCommand::Pattern: return PlayPattern(command, std::uint16_t(operand));
        case JuvCommand::RasterInfo:
        case JuvCommand::RtlData: return PlayRawBlock(command, operand);
        case JuvCommand::End: return skipped_ ? DecodeEnd::Damaged : DecodeEnd::Complete;
        }
        skipped_ = true;
        sink_.Skipped("Corrupted internal buffer " + std::to_string(int(command)) + " " +
                      std::to_string(previousKind_));
        return std::nullopt;
    }

    std::optional<DecodeEnd> PlayPenAttribute(JuvCommand command, std::uint16_t pen)
    {
        const auto value = std::uint32_t(code_.Number());
        if (!code_.Good())
            return code_.Failure();
        if (command == JuvCommand::PenColor)
            sink_.PenColor(pen, value);
        else if (command == JuvCommand::PenWidth)
            sink_.PenWidth(pen, std::uint16_t(value));
        else
            sink_.PenEffect(pen, std::uint16_t(value));
        return std::nullopt;
    }

    template <typename Words>
    Words ReadWords()
    {
        Words words;
        for (std::uint32_t& word : words)
            word = code_.Word();
        return words;
    }

    std::optional<DecodeEnd> PlayPattern(JuvCommand command, std::uint16_t number)
    {
        const JuvPattern words = command == JuvCommand::Pattern
                                     ? ReadWords<JuvPattern>()
                                     : TilePattern(ReadWords<JuvSmallPattern>());
        if (!code_.Good())
            return code_.Failure();
        sink_.Pattern(number, words);
        return std::nullopt;
    }

    std::optional<DecodeEnd> PlayRawBlock(JuvCommand command, std::int32_t length)
    {
        if (length < 0)
            return DecodeEnd::Damaged;
        const ByteView rest = code_.RawBytes();
        auto size = std::size_t(length);
        if (size > rest.size())
            return DecodeEnd::OutOfData;
        if (command == JuvCommand::RtlData) {
            sink_.RtlData(rest.first(size));
        } else {
            const auto dataSize = RasterDataSize(rest.first(size));
            if (!dataSize)
                return DecodeEnd::Damaged;
            size += *dataSize;
            if (size > rest.size())
                return DecodeEnd::OutOfData;
            sink_.RasterInfo(rest.first(size), std::size_t(length));
        }
        code_ = CodeReader(rest.subspan(size));
        return std::nullopt;
    }

    CodeReader code_;
    VectorSink& sink_;
    const std::uint8_t* nextPass_ = code_.Reached() + VectorSink::PassedEvery;
    int previousKind_ = DrawKind;
    bool skipped_ = false;
};

} // namespace

std::optional<Decoder> Decoder::Open(std::span<const std::uint8_t> stream)
{
    std::optional<JuvHeader> header = ReadJuvHeader(stream);
    if (!header)
        return std::nullopt;
    return Decoder(std::move(*header), stream.subspan(JuvHeader::StoredSize));
}

DecodeEnd Decoder::Play(VectorSink& sink) const
{
    if (header_.formatVersion == JuvFormatVersion)
        return Player(code_, sink).Play();
    return PlayOlderFormat(code_, sink);
}

} // namespace imaging
