// The older format is compressed by back references into the 32-bit words that its elements decode
// to, so those words, and the moments at which their buffer is emptied, are part of the format.
#include "imaging/vectorcode/older_format.h"

#include "imaging/vectorcode/code_reader.h"

#include <fmt/format.h>

namespace imaging {
namespace {

enum class OlderCommand : std::uint8_t {
    Pen = 0,
    Polygon = 1,
    PenColor = 2,
    PenWidth = 3,
    PenEffect = 4,
    Pattern = 5,
    End = 15,
};

/// The top four bits of a word.
enum class WordType : std::uint8_t {
    ShortDraw = 0,
    ShortMove = 1,
    Pen = 4,
    Polygon = 5,
    PenColor = 6,
    PenWidth = 7,
    LongDraw = 8,
    LongMove = 9,
    PenEffect = 10,
    Pattern = 11,
};

constexpr int TypeShift = 28;
constexpr int ShortStepBits = 14;
constexpr int PenBits = 8;
constexpr int PolygonCountBits = 15;
constexpr int ValueBits = 16;
constexpr std::size_t PatternRows = std::tuple_size_v<JuvSmallPattern>;
constexpr std::uint32_t EndWord = 0xFFFFFFFF;

constexpr std::size_t BufferWords = 16'364;
constexpr std::size_t ReplayAbove = 16'292;

struct DistanceField {
    int bits;
    std::size_t nearest;
};
/// By the selector of a back reference.
constexpr DistanceField DistanceFields[] = {{9, 65}, {6, 1}, {12, 577}, {12, 4673}};
constexpr int ShortestCopy = 3;

constexpr std::uint32_t LowBits(std::uint32_t word, int count)
{
    return word & ((1u << count) - 1);
}

/// Steps are stored with half their field's range added.
constexpr std::uint32_t Biased(std::int32_t step, int bits)
{
    return std::uint32_t(step + (1 << (bits - 1)));
}

constexpr std::int32_t Unbiased(std::uint32_t field, int bits)
{
    return std::int32_t(LowBits(field, bits)) - (1 << (bits - 1));
}

std::size_t ItemLength(WordType type)
{
    switch (type) {
    case WordType::PenColor:
    case WordType::PenWidth:
    case WordType::PenEffect:
    case WordType::LongDraw:
    case WordType::LongMove: return 2;
    case WordType::Pattern: return 1 + PatternRows;
    default: return 1;
    }
}

class OlderPlayer {
public:
    OlderPlayer(ByteView code, VectorSink& sink) : code_(code), sink_(sink)
    {
        words_.reserve(BufferWords);
    }

    DecodeEnd Play()
    {
        for (;;) {
            const std::size_t wholeWords = words_.size();
            if (!ReadItem() || !code_.Good()) {
                words_.resize(wholeWords);
                return Replay().value_or(code_.Failure());
            }
            if (endRead_ || words_.size() > ReplayAbove) {
                if (const auto end = Replay())
                    return *end;
                if (endRead_) // a damaged item took the end word for its operand
                    return DecodeEnd::Damaged;
                words_.clear();
                // No back reference reaches before the words just played.
                if (code_.Reached() >= nextPass_) {
                    sink_.Passed(code_.Reached());
                    nextPass_ = code_.Reached() + VectorSink::PassedEvery;
                }
            }
        }
    }

private:
    void Store(WordType type, std::uint32_t content)
    {
        words_.push_back(std::uint32_t(type) << TypeShift | content);
    }

    bool ReadItem()
    {
        const bool penUp = code_.Bits(1) != 0;
        if (penUp && code_.Bits(1) != 0)
            return ReadBackReference();
        const std::int32_t dx = code_.Number();
        const std::int32_t dy = code_.Number();
        const std::uint32_t shortX = Biased(dx, ShortStepBits);
        const std::uint32_t shortY = Biased(dy, ShortStepBits);
        if (penUp && dx == 0 && dy == 0) {
            ReadCommand();
        } else if ((shortX | shortY) >> ShortStepBits == 0) {
            Store(penUp ? WordType::ShortMove : WordType::ShortDraw,
                  shortX << ShortStepBits | shortY);
        } else {
            for (const std::int32_t step : {dx, dy})
                Store(penUp ? WordType::LongMove : WordType::LongDraw, Biased(step, TypeShift));
        }
        return true;
    }

    bool ReadBackReference()
    {
        const DistanceField field = DistanceFields[code_.Bits(2)];
        const std::size_t distance = code_.Bits(field.bits) + field.nearest;
        const std::int32_t count = code_.Number() + ShortestCopy;
        if (distance > words_.size() || count < 0 || words_.size() + count > BufferWords)
            return false;
        for (int i = 0; i < count; ++i)
            words_.push_back(words_[words_.size() - distance]);
        return true;
    }

    void ReadCommand()
    {
        const auto command = OlderCommand(code_.Bits(JuvCommandBits));
        switch (command) {
        case OlderCommand::Pen: Store(WordType::Pen, code_.Bits(PenBits)); return;
        case OlderCommand::Polygon: Store(WordType::Polygon, code_.Bits(PolygonCountBits)); return;
        case OlderCommand::PenColor:
            Store(WordType::PenColor, code_.Bits(PenBits));
            words_.push_back(code_.Word());
            return;
        case OlderCommand::PenWidth:
        case OlderCommand::PenEffect:
            Store(command == OlderCommand::PenWidth ? WordType::PenWidth : WordType::PenEffect,
                  code_.Bits(PenBits));
            words_.push_back(code_.Bits(ValueBits));
            return;
        case OlderCommand::Pattern:
            Store(WordType::Pattern, code_.Bits(PenBits));
            for (std::size_t row = 0; row < PatternRows; ++row)
                words_.push_back(code_.Word());
            return;
        case OlderCommand::End:
            words_.push_back(EndWord);
            endRead_ = true;
            return;
        }
        if (code_.Good())
            Skip(fmt::format("Unknown Command. {}", int(command)));
    }

    void Skip(const std::string& complaint)
    {
        skipped_ = true;
        sink_.Skipped(complaint);
    }

    /// Nothing when all the words were played and decoding may go on.
    std::optional<DecodeEnd> Replay()
    {
        for (std::span<const std::uint32_t> rest = words_; !rest.empty();) {
            if (rest.front() == EndWord)
                return skipped_ ? DecodeEnd::Damaged : DecodeEnd::Complete;
            const auto type = WordType(rest.front() >> TypeShift);
            const std::size_t length = ItemLength(type);
            if (length > rest.size())
                return DecodeEnd::Damaged;
            if (!PlayItem(type, rest.first(length)))
                return DecodeEnd::Stopped;
            rest = rest.subspan(length);
        }
        return std::nullopt;
    }

    bool PlayStep(bool penUp, std::int32_t dx, std::int32_t dy)
    {
        if (!penUp)
            return sink_.LineBy(dx, dy);
        sink_.MoveBy(dx, dy);
        return true;
    }

    bool PlayItem(WordType type, std::span<const std::uint32_t> item)
    {
        const std::uint32_t word = item.front();
        const auto pen = std::uint16_t(LowBits(word, PenBits));
        switch (type) {
        case WordType::ShortDraw:
        case WordType::ShortMove:
            return PlayStep(type == WordType::ShortMove,
                            Unbiased(word >> ShortStepBits, ShortStepBits),
                            Unbiased(word, ShortStepBits));
        case WordType::LongDraw:
        case WordType::LongMove:
            return PlayStep(type == WordType::LongMove, Unbiased(word, TypeShift),
                            Unbiased(item[1], TypeShift));
        case WordType::Pen: sink_.ChangePen(pen); return true;
        case WordType::Polygon:
            sink_.Polygon(std::int32_t(LowBits(word, PolygonCountBits)));
            return true;
        case WordType::PenColor: sink_.PenColor(pen, item[1]); return true;
        case WordType::PenWidth: sink_.PenWidth(pen, std::uint16_t(item[1])); return true;
        case WordType::PenEffect: sink_.PenEffect(pen, std::uint16_t(item[1])); return true;
        case WordType::Pattern:
            sink_.Pattern(pen, TilePattern(item.subspan<1, PatternRows>()));
            return true;
        }
        Skip(fmt::format("Corrupted internal buffer {}  0x{:08x}", int(type), word));
        return true;
    }

    CodeReader code_;
    VectorSink& sink_;
    const std::uint8_t* nextPass_ = code_.Reached() + VectorSink::PassedEvery;
    std::vector<std::uint32_t> words_;
    bool endRead_ = false;
    bool skipped_ = false;
};

} // namespace

DecodeEnd PlayOlderFormat(std::span<const std::uint8_t> code, VectorSink& sink)
{
    return OlderPlayer(code, sink).Play();
}

} // namespace imaging
