#include "imaging/vectorcode/encoder.h"
#include "listing.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using platform::Bytes;

/// Builds streams that the encoder never writes.
struct HandMade : CodeWriter {
    HandMade() : CodeWriter(JuvHeader::StoredSize) {}

    void Step(std::uint32_t kind, int kindBits, int dx, int dy)
    {
        Bits(kind, kindBits);
        Number(dx);
        Number(dy);
    }
    void OlderCommand(std::uint32_t code) { Bits(0b1000'0000 | code, 8); }
    void BackReference(std::uint32_t selector, std::uint32_t field, int fieldBits, int count)
    {
        Bits(0b1100 | selector, 4);
        Bits(field, fieldBits);
        Number(count - 3);
    }
    Listing Play(std::uint32_t version)
    {
        return Listing::Of(Finish(StoreJuvHeader({.formatVersion = version})));
    }
};

TEST(Decoder, ACutStreamGivesOnlyItsWholeElements)
{
    Encoder encoder(400, "", 0);
    encoder.DrawTo(70'000, -70'000);
    encoder.SetPenWidth(1, 999);
    encoder.DefineSmallPattern(1, {7});
    encoder.RasterInfo(Bytes(68, 1), Bytes(9, 2));
    encoder.RtlData(Bytes(5, 3));
    encoder.DrawTo(0, 0);
    const Bytes stream = encoder.Finish();
    const std::string whole = Listing::Of(stream).text;

    EXPECT_FALSE(Decoder::Open(std::span(stream).first(JuvHeader::StoredSize - 1)));
    for (std::size_t size = JuvHeader::StoredSize; size < stream.size(); ++size) {
        const Listing cut = Listing::Of(Bytes(stream.begin(), stream.begin() + size));
        EXPECT_TRUE(whole.starts_with(cut.text)) << size;
        if (cut.text != whole) {
            EXPECT_EQ(cut.end, DecodeEnd::OutOfData) << size;
        }
    }
}

TEST(Decoder, SkipsAnUnknownCommandAndSaysSo)
{
    HandMade code;
    code.Step(1, 1, 2, 3);
    code.Command(JuvCommand(9), 0);
    code.Command(JuvCommand(14), 0);
    code.Step(0, 1, 4, 5);
    code.Command(JuvCommand::End, 0);
    const Listing listing = code.Play(401);
    EXPECT_EQ(listing.text, "move 2 3\nCorrupted internal buffer 9 16\n"
                            "Corrupted internal buffer 14 9\nline 4 5\n");
    EXPECT_EQ(listing.end, DecodeEnd::Damaged);
}

/// Where the decoder said that it had read to, as offsets into the stream.
struct Passes : VectorSink {
    explicit Passes(platform::ByteView stream) : stream(stream) {}

    void MoveBy(std::int32_t, std::int32_t) override {}
    bool LineBy(std::int32_t, std::int32_t) override { return true; }
    void Passed(const std::uint8_t* end) override { offsets.push_back(end - stream.data()); }

    platform::ByteView stream;
    std::vector<std::ptrdiff_t> offsets;
};

// A drawing in one pen and without areas has no command from its first line to its end, and the
// code behind the decoder must still be let go as it reads on, for a drawing of any length.
TEST(Decoder, TellsHowFarItReadEvenWhereNoCommandComesBetweenTheLines)
{
    constexpr int Lines = 600'000;
    const auto zigzag = [](int i) {
        return std::pair{i % 3000 * 7 + 1, i % 2 * 5000 - i % 7 * 300};
    };
    Encoder encoder(400, "", 0);
    for (int i = 0; i < Lines; ++i) {
        const auto [x, y] = zigzag(i);
        i % 5 == 0 ? encoder.MoveTo(x, y) : encoder.DrawTo(x, y);
    }
    HandMade older;
    for (int i = 0; i < Lines; ++i) {
        const auto [x, y] = zigzag(i);
        i % 5 == 0 ? older.Step(0b10, 2, x % 8000, y % 8000) : older.Step(0, 1, x % 8000, y % 8000);
    }
    older.OlderCommand(15);

    // The older format plays its elements in blocks of 64 kB of words at most.
    constexpr std::ptrdiff_t olderBlock = 1 << 16;
    const struct {
        Bytes stream;
        std::ptrdiff_t slack;
    } cases[] = {{encoder.Finish(), 16},
                 {older.Finish(StoreJuvHeader({.formatVersion = 0})), olderBlock}};
    for (const auto& [stream, slack] : cases) {
        ASSERT_GT(std::ssize(stream), 2 * VectorSink::PassedEvery);
        Passes passes(stream);
        EXPECT_EQ(Decoder::Open(stream).value().Play(passes), DecodeEnd::Complete);
        passes.offsets.push_back(std::ssize(stream));
        std::ptrdiff_t last = JuvHeader::StoredSize;
        for (const std::ptrdiff_t offset : passes.offsets) {
            EXPECT_GE(offset, last);
            EXPECT_LE(offset - last, VectorSink::PassedEvery + slack) << "from " << last;
            last = offset;
        }
    }
}

TEST(OlderFormat, HasItsOwnCommandsAndCopiesWords)
{
    HandMade code;
    code.OlderCommand(0);
    code.Bits(7, 8);
    code.OlderCommand(1);
    code.Bits(300, 15);
    code.Step(0, 1, 8191, -8192); // one word
    code.BackReference(1, 0, 6, 3);
    code.Step(0b10, 2, 8192, 0); // two words
    code.BackReference(1, 2, 6, 3);
    code.OlderCommand(2);
    code.Bits(1, 8);
    code.Words(std::array{0x00C0FFEEu});
    for (const std::uint32_t command : {3, 4}) {
        code.OlderCommand(command);
        code.Bits(0x02'1234, 24);
    }
    code.OlderCommand(5);
    code.Bits(6, 8);
    JuvSmallPattern rows{10, 11};
    rows.back() = 41;
    code.Words(rows);
    code.OlderCommand(15);

    const Listing listing = code.Play(400);
    const std::string line = "line 8191 -8192\n";
    EXPECT_EQ(listing.text, "pen 7\npolygon 300\n" + line + line + line + line + "move 8192 0\n" +
                                line +
                                "move 8192 0\ncolor 1 12648430\nwidth 2 4660\neffect 2 4660\n"
                                "pattern 6 10 10 11 10 41\n");
    EXPECT_EQ(listing.end, DecodeEnd::Complete);
}

TEST(OlderFormat, BackReferencesReachFarButNotBeforeTheLastReplay)
{
    constexpr int WordsToReplay = 16'293;
    constexpr int Drawn = WordsToReplay - 9;
    HandMade code;
    for (int i = 0; i < Drawn; ++i)
        code.Step(0, 1, i / 100, i % 100);
    code.BackReference(0, 1, 9, 3);  // 66 back
    code.BackReference(2, 0, 12, 3); // 577 back
    code.BackReference(3, 2, 12, 3); // 4,675 back
    code.BackReference(1, 0, 6, 3);
    code.OlderCommand(15);

    Listing copies;
    for (const int first : {Drawn - 66, Drawn + 3 - 577, Drawn + 6 - 4675}) {
        for (int i = first; i < first + 3; ++i)
            copies.LineBy(i / 100, i % 100);
    }
    const Listing listing = code.Play(0);
    EXPECT_TRUE(listing.text.ends_with(copies.text));
    EXPECT_EQ(std::ranges::count(listing.text, '\n'), WordsToReplay);
    EXPECT_EQ(listing.end, DecodeEnd::Damaged);
}

TEST(OlderFormat, ReportsWhatItCannotPlay)
{
    HandMade code;
    code.OlderCommand(9);
    code.OlderCommand(2);
    code.Bits(1, 8);
    code.Words(std::array{0x20000001u});
    code.BackReference(1, 0, 6, 3); // copies the colour as if it were elements
    code.OlderCommand(15);
    const Listing listing = code.Play(400);
    EXPECT_TRUE(listing.text.starts_with(
        "Unknown Command. 9\ncolor 1 536870913\nCorrupted internal buffer 2  0x20000001\n"));
    EXPECT_EQ(listing.end, DecodeEnd::Damaged);
}

} // namespace
} // namespace imaging
