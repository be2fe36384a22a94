#include "imaging/rasterdecode/exports.h"
#include "pictures.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using platform::Bytes;

TEST(RasterDecodeExports, DecodeATiffWholeAndStripByStrip)
{
    const records::BandBitmap picture = TestPicture();
    SaveSource(picture.Head());
    const std::tuple<std::string, decltype(&TiffDecodeGroup3), decltype(&Group3Decode)> cases[] = {
        {"g3:1d -f msb2lsb", TiffDecodeGroup3, Group3Decode},
        {"g3:1d -f lsb2msb", TiffDecodeGroup3, Group3DecodeMM},
        {"g3:2d -f msb2lsb", TiffDecodeGroup3, Group32DDecode},
        {"g3:2d -f lsb2msb", TiffDecodeGroup3, Group32DDecodeMM},
        {"g4 -f lsb2msb", TiffDecodeGroup4,
         [](auto state, auto data, int right, int, int x, int y, auto, auto end) {
             return Group4DecodeMM(state, data, right, 0x70000000, x, y, end);
         }},
        {"packbits", TiffDecodePackBits, PackBitsDecode},
        {"none", TiffDecodeUncompressed, UncompressedDecode},
    };
    for (const auto& [options, decodeAll, decodeRows] : cases) {
        SCOPED_TRACE(options);
        test::Shell("tiffcp -B -r 999 -c " + options + " source.tif coded.tif");
        const Bytes file = Load("coded.tif");
        TiffInfo info;
        info.data = file;
        EXPECT_EQ(GetTiffInfo(&info), 1);
        info.bigEndian = true;
        ASSERT_EQ(GetTiffInfo(&info), 0);

        Group4State state;
        ASSERT_EQ(Group4Init(&state, 301, 203, 301, 203, 301), 0);
        char message[TiffMessageSize] = "";
        EXPECT_EQ(decodeAll(SetupGroup4(&state), &info, message), 0);
        EXPECT_TRUE(ToPbm(state.bitmap) == ToPbm(picture.Head()));

        state.bitmap.FillWhite();
        const std::uint8_t* strip = file.data() + info.offsets[0];
        const std::uint8_t* end = strip + info.byteCounts[0];
        EXPECT_EQ(decodeRows(&state, strip, 301, 203, 0, 0, &info, end),
                  options == "none" ? 203 << 16 : 0);
        EXPECT_EQ(state.row, 203);
        EXPECT_TRUE(ToPbm(state.bitmap) == ToPbm(picture.Head()));

        info.byteCounts[0] /= 2;
        EXPECT_EQ(decodeAll(&state, &info, message), 1001);
        EXPECT_TRUE(std::string_view(message).starts_with("Error in "));
        TiffEnd(&info);
        EXPECT_EQ(Group4End(&state), 0);
    }
}

TEST(RasterDecodeExports, TheRendererFollowsThePatternTableAndTheFlags)
{
    Group4State state;
    EXPECT_EQ(Group4Init(&state, 32, 1, 32, 1, 400'001), 2);
    ASSERT_EQ(Group4Init(&state, 32, 1, 32, 1, 32), 0);
    TiffInfo tiff;
    tiff.tileWidth = 24;
    const auto decode = [&] {
        const std::uint8_t packed[] = {0x80, 0xFD, 0xAA}; // one byte too many for the row
        EXPECT_EQ(PackBitsDecode(SetupGroup4(&state), packed, 0, 1, 1, 0, &tiff, packed + 3), 0);
        return Sketch(state.bitmap);
    };
    const std::array white{0, 8};
    state.whiteRuns = white;
    state.flags = records::BandFlag::WhiteRuns;
    InkRun(state.bitmap, 0, 0, 12);
    EXPECT_EQ(decode(), "##.#.#.#.###.#.#.#.#.#.#........|");

    GetPatternAddress()[0] = 0x0000FF00;
    GetEffectsAddress()[0] = 1;
    EXPECT_EQ(decode(), "##.#.#.#..#......#.#.#.#........|");
    GetPatternAddress()[0] = GetEffectsAddress()[0] = 0;

    state.bitmap.FillWhite();
    state.SetScale(2);
    EXPECT_EQ(decode(), "..##..##..##..##..##..##..##..##|");
    EXPECT_TRUE(CalculateScaleTable(&state));
}

TEST(RasterDecodeExports, AFlippedRowClippedDecodeStopsAtTheClipsTop)
{
    const records::BandBitmap picture = TestPicture();
    SaveSource(picture.Head());
    test::Shell("tiffcp -c g4 source.tif coded.tif");
    const Bytes file = Load("coded.tif");
    TiffInfo info;
    info.data = file;
    ASSERT_EQ(GetTiffInfo(&info), 0);
    const std::uint8_t* strip = file.data() + info.offsets[0];

    for (const bool flipped : {false, true}) {
        Group4State state;
        ASSERT_EQ(Group4Init(&state, 301, 203, 301, 203, 301), 0);
        state.flags = records::BandFlag::ClipRows | (flipped ? records::BandFlag::Flip : 0);
        state.clip.top = 100;
        EXPECT_EQ(
            Group4Decode(SetupGroup4(&state), strip, 301, 203, 0, 0, strip + info.byteCounts[0]),
            0);
        // Flipped, source row 103 is the first above band row 100; else all rows are in reach.
        EXPECT_EQ(state.row, flipped ? 103 : 203);
        for (int y = 0; y < 203; ++y) {
            const int source = flipped ? 202 - y : y;
            for (int x = 0; x < 301; ++x)
                ASSERT_EQ(state.bitmap.IsInk(x, y), y >= 100 && picture.Head().IsInk(x, source))
                    << x << "," << y;
        }
    }
    TiffEnd(&info);
}

} // namespace
} // namespace imaging
