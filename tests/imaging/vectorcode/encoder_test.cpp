#include "imaging/vectorcode/code_sink.h"
#include "imaging/vectorcode/encoder.h"
#include "imaging/vectorcode/raster_block.h"
#include "listing.h"
#include "support/folders.h"
#include "support/shell.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace imaging {
namespace {

using platform::Bytes;

TEST(Encoder, WritesTheHeaderAndBitsOfTheFormat)
{
    Encoder encoder(400, "a.plt", 0x10005);
    encoder.SelectPen(17);
    encoder.DrawTo(-1, 32);
    const Bytes stream = encoder.Finish();

    platform::ByteReader in(stream);
    EXPECT_EQ(platform::AsText(in.Take(5)), std::string_view("JUV\1\0", 5));
    EXPECT_EQ(in.Seek(9).U32(), 400u);
    EXPECT_EQ(in.U32(), 401u);
    EXPECT_EQ(in.Field(260), "a.plt");
    for (const int expected : {5, -1, 0, 0, 32, 0x20000})
        EXPECT_EQ(in.I32(), expected);
    EXPECT_EQ(in.Seek(5 + 328).U32(), 1u);

    std::string bits;
    for (const std::uint8_t byte : in.Seek(341).Rest())
        bits += fmt::format("{:08b}", byte);
    EXPECT_EQ(bits, std::string("100") + "0001" + "11000100010" + // pen 17
                        "0" + "101" + "1100001000000" +           // draw by -1, 32
                        "10011110" + "10011110" + std::string(29, '0'));
}

TEST(Encoder, AnEmptyDrawingIsAnInchSquare)
{
    Encoder encoder(400, "", 0);
    encoder.MoveTo(9000, 9000);
    const Bytes stream = encoder.Finish();
    const JuvHeader header = ReadJuvHeader(stream).value();
    EXPECT_EQ(std::tie(header.minX, header.maxX, header.minY, header.maxY),
              std::tuple(0, 400, 0, 400));
    EXPECT_EQ(Listing::Of(stream).text, "");
    EXPECT_EQ(Listing::Of(stream).end, DecodeEnd::Complete);
}

TEST(Encoder, WritesOnlyWhatShows)
{
    Encoder encoder(400, "", 0);
    encoder.SelectPen(9); // never used
    encoder.SelectPen(2);
    encoder.MoveTo(1, 1);
    encoder.MoveTo(5, 5);
    encoder.DrawTo(8, 5);
    encoder.DrawTo(8, 5); // nothing
    encoder.MoveTo(0, 0);
    encoder.MoveTo(8, 5);
    encoder.SelectPen(2);
    encoder.DrawTo(8, 5); // a dot
    encoder.DrawTo(20'000'008, 5);
    const Bytes stream = encoder.Finish();

    EXPECT_EQ(Listing::Of(stream).text,
              "pen 2\nmove 5 5\nline 3 0\npen 2\nline 0 0\nline 16777215 0\n");
    const JuvHeader header = ReadJuvHeader(stream).value();
    EXPECT_EQ(std::tie(header.moveCount, header.drawCount, header.minX), std::tuple(4u, 4u, 5));
    EXPECT_EQ(header.pensUsed, 0b100);
}

TEST(Encoder, AStrokeFromTheOriginCountsItsStartAlsoAfterARaster)
{
    Encoder encoder(400, "", 0);
    encoder.IncludeInExtents(500, 500);
    encoder.DrawTo(100, 200);
    EXPECT_EQ(std::tie(encoder.Header().minX, encoder.Header().minY), std::tuple(0, 0));
}

TEST(Encoder, APolygonHasOneElementForEachVertexAndKeepsThePosition)
{
    Encoder encoder(400, "", 0);
    encoder.MoveTo(100, 100);
    const JuvVertex vertices[] = {{{10, 10}, true}, {{10, 10}, true}, {{20, 10}}, {{20, 10}}};
    encoder.Polygon(vertices);
    EXPECT_EQ(encoder.Position(), (JuvPoint{100, 100}));
    EXPECT_TRUE(encoder.PenIsUp());
    encoder.DrawTo(101, 100);
    EXPECT_EQ(Listing::Of(encoder.Finish()).text,
              "pen 1\npolygon 4\nmove 10 10\nline 0 0\nline 10 0\nline 0 0\n"
              "move 80 90\nline 1 0\n");
}

TEST(Encoder, ScalesThenConvertsAndTruncatesTowardZero)
{
    Encoder encoder(300, "", 0);
    encoder.DrawTo(1, -2);
    encoder.SetScaleFactor(10);
    encoder.DrawTo(1, -2);
    EXPECT_EQ(Listing::Of(encoder.Finish()).text, "pen 1\nline 1 -2\nline 12 -24\n");
}

TEST(Encoder, RasterBlocksComeBackWhole)
{
    const RasterBlockHead head{.sourceWidth = 16,
                               .sourceHeight = 2,
                               .targetWidth = 32,
                               .x = -3,
                               .y = 4,
                               .resolution = 300,
                               .rowDirection = 2,
                               .orientation = 1};
    Bytes rows;
    AppendRasterRow(rows, {0, Bytes{1, 2}});
    AppendRasterRow(rows, {0x85, Bytes{3}});
    Encoder encoder(400, "", 0);
    encoder.RasterInfo(StoreRasterBlockHead(head), rows);
    const Bytes stream = encoder.Finish();

    struct : Listing {
        platform::ByteView block;
        void RasterInfo(platform::ByteView bytes, std::size_t) override { block = bytes; }
    } sink;
    EXPECT_EQ(Decoder::Open(stream)->Play(sink), DecodeEnd::Complete);
    EXPECT_EQ(platform::ByteReader(sink.block, 12).I32(), 32);
    EXPECT_EQ(platform::ByteReader(sink.block, 36).I32(), -3);
    const RasterBlock block = ReadRasterBlock(sink.block).value();
    EXPECT_EQ(block.head, head);
    ASSERT_EQ(block.rows.size(), 2u);
    EXPECT_EQ(block.rows[1].Coding(), RasterRowCoding::Grey);
    EXPECT_EQ(platform::ToBytes(block.rows[1].data), Bytes{3});
    EXPECT_EQ(ReadRasterBlock(sink.block.first(sink.block.size() - 1))->rows.size(), 1u);
}

TEST(Encoder, AnIndependentReaderAgreesWithTheDecoder)
{
    std::mt19937 random;
    const auto coordinate = [&] { return int(random() >> (9 + random() % 23)) - 3; };
    JuvPattern pattern;
    std::iota(pattern.begin(), pattern.end(), 0xABCD0000);
    JuvSmallPattern small;
    std::iota(small.begin(), small.end(), 0x12340000);

    Encoder encoder(400, "", 0);
    for (int i = 0; i < 2000; ++i) {
        // Raw blocks of odd and even sizes begin at every position within a word.
        const Bytes raw(60 + random() % 4, std::uint8_t(i));
        switch (random() % 12) {
        case 0: encoder.MoveTo(coordinate(), coordinate()); break;
        case 1: encoder.SetPenColor(300, 0xFFFFFF); break;
        case 2: encoder.DefinePattern(3, pattern); break;
        case 3: encoder.DefineSmallPattern(4, small); break;
        case 4: encoder.RasterInfo(raw, Bytes(random() % 4, 0xFF)); break;
        case 5: encoder.RtlData(raw); break;
        default: encoder.DrawTo(coordinate(), coordinate()); break;
        }
    }
    const Bytes stream = encoder.Finish();
    test::WriteScratch("a.juv", platform::AsText(stream));

    const Listing listing = Listing::Of(stream);
    EXPECT_EQ(listing.end, DecodeEnd::Complete);
    const auto script = test::SourcePath("tests/imaging/vectorcode/list_elements.py");
    EXPECT_TRUE(listing.text == test::Shell("python3 '" + script.string() + "' a.juv"));
}

TEST(Encoder, AStreamWrittenToItsFileAsItGoesIsTheOneInMemory)
{
    // Long enough for many blocks, with raw data longer than a block between them.
    const auto draw = [](Encoder& encoder) {
        std::mt19937 random;
        for (int i = 0; i < 300'000; ++i) {
            if (i % 100'000 == 7)
                encoder.RasterInfo(StoreRasterBlockHead({}), Bytes(300'001, std::uint8_t(i)));
            else if (i % 100'000 == 9)
                encoder.RtlData(Bytes(1'000'003, std::uint8_t(i)));
            else
                encoder.DrawTo(int(random() % 30'000) - 99, int(random() % 30'000));
        }
    };
    Encoder inMemory(400, "a.plt", 5);
    draw(inMemory);
    const Bytes stream = inMemory.Finish();

    const std::string path = test::Scratch("a.juv");
    CodeFile file(path);
    Encoder toFile(400, "a.plt", 5, &file);
    draw(toFile);
    toFile.Close();
    EXPECT_FALSE(std::filesystem::exists(path)) << "a file must not show before it is whole";
    file.Commit();

    EXPECT_GT(stream.size(), std::size_t{5} << 20);
    EXPECT_EQ(toFile.Header(), inMemory.Header());
    EXPECT_TRUE(platform::ToBytes(test::Slurp(path)) == stream);
}

} // namespace
} // namespace imaging
