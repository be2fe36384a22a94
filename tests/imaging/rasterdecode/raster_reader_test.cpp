#include "imaging/rasterdecode/raster_reader.h"
#include "pictures.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using platform::Bytes;
using records::BandBitmap;
using records::Group4Runs;
using namespace records::BandFlag;

Bytes Recode(const std::string& options)
{
    test::Shell("tiffcp " + options + " source.tif coded.tif");
    return Load("coded.tif");
}

/// Paints the page in bands of 37 rows.
std::string PaintPage(RasterReader& reader, std::uint32_t flags = 0)
{
    const bool turned = (flags & Rotate) != 0;
    const int width = turned ? reader.Height() : reader.Width();
    const int height = turned ? reader.Width() : reader.Height();
    const BandBitmap page(width, height);
    Group4Runs band{{.flags = flags, .bandWidth = width, .bandHeight = height}};
    for (; band.firstRow < height; band.firstRow += 37) {
        band.bitmap = page.Head().Rows(band.firstRow, std::min(37, height - band.firstRow));
        const bool sound = reader.Paint(band);
        EXPECT_EQ(sound, !reader.Fault());
    }
    return ToPbm(page.Head());
}

template <typename Info>
std::string Decode(const Info& info, std::uint32_t flags = 0)
{
    RasterReader reader = RasterReader::Open(info).value();
    const std::string page = PaintPage(reader, flags);
    return reader.Fault() ? fmt::format("{} {}", reader.Fault()->code, reader.Fault()->text) : page;
}

std::string DecodeTiff(const Bytes& file, std::uint32_t flags = 0)
{
    return Decode(ReadTiffInfo(file).value(), flags);
}

/// The place of a tag's entry in a little-endian file.
std::size_t EntryOf(const Bytes& file, std::uint16_t tag)
{
    platform::ByteReader in(file, 4);
    std::size_t entry = in.U32() + 2;
    while (in.Seek(entry).U16() != tag)
        entry += 12;
    return entry;
}

TEST(RasterReader, DecodesEveryCodingAndLayoutThatTiffcpWrites)
{
    const BandBitmap picture = TestPicture();
    SaveSource(picture.Head());
    for (const std::string coding : {"none", "packbits", "g3:1d", "g3:2d", "g3:2d:fill", "g4"}) {
        for (const char* layout :
             {"-r 999 -L -f msb2lsb", "-r 70 -B -f lsb2msb", "-t -w 48 -l 80"}) {
            const std::string options = "-c " + coding + " " + layout;
            EXPECT_TRUE(DecodeTiff(Recode(options)) == ToPbm(picture.Head())) << options;
        }
    }
}

TEST(RasterReader, KnowsTheCodeOfEveryRunLength)
{
    const BandBitmap picture(5400, 110);
    for (int y = 0; y < 110; ++y) {
        const int run = y < 64 ? y : (y - 63) * 65;
        InkRun(picture.Head(), y, run, 2 * run);
    }
    SaveSource(picture.Head());
    EXPECT_TRUE(DecodeTiff(Recode("-c g3:1d")) == ToPbm(picture.Head()));
}

TEST(RasterReader, DecodesModifiedHuffmanRows)
{
    test::Shell("gs -q -dBATCH -dNOPAUSE -sDEVICE=tiffcrle -g300x200 -dAdjustWidth=0 -o coded.tif"
                " -c '0.5 setgray 50 50 40 0 360 arc fill showpage'");
    const Bytes file = Load("coded.tif");
    ASSERT_EQ(ReadTiffInfo(file)->compression, TiffCompression::ModifiedHuffman);
    EXPECT_EQ(test::DifferingPixels(test::WriteScratch("ours.pbm", DecodeTiff(file)),
                                    test::Scratch("coded.tif")),
              0);
}

TEST(RasterReader, HonoursBlackAsZeroInEveryCoding)
{
    SaveSource(TestPicture().Head());
    test::Shell("tiffset -s 262 1 source.tif && convert source.pbm -negate negative.pbm");
    for (const char* options : {"-c none", "-c g4", "-c g3 -t -w 64 -l 64"}) {
        const auto ours = test::WriteScratch("ours.pbm", DecodeTiff(Recode(options)));
        EXPECT_EQ(test::DifferingPixels(ours, test::Scratch("negative.pbm")), 0) << options;
    }
}

TEST(RasterReader, MirrorsAndTurnsInBandsAsImageMagickDoes)
{
    SaveSource(TestPicture().Head());
    const Bytes strip = Recode("-c g4 -r 999");
    const Bytes tiles = Recode("-c g3:2d -t -w 112 -l 144");
    const std::pair<std::uint32_t, std::string> cases[] = {
        {Mirror, "-flop"},
        {Flip, "-flip"},
        {Mirror | Flip, "-rotate 180"},
        {Rotate, "-rotate -90"},
        {Rotate | Mirror, "-transpose"},
        {Rotate | Flip, "-transverse"},
        {Rotate | Mirror | Flip, "-rotate 90"},
    };
    for (const auto& [flags, operation] : cases) {
        test::Shell("convert source.pbm " + operation + " expected.pbm");
        const std::string page = DecodeTiff(strip, flags);
        EXPECT_EQ(test::DifferingPixels(test::WriteScratch("ours.pbm", page),
                                        test::Scratch("expected.pbm")),
                  0)
            << operation;
        EXPECT_TRUE(DecodeTiff(tiles, flags) == page) << operation;
    }
}

TEST(RasterReader, GivesRowsInAnyOrder)
{
    SaveSource(TestPicture().Head());
    for (const char* options : {"-c g4 -r 150", "-c packbits -r 150", "-c g4 -t -w 32 -l 160"}) {
        const Bytes file = Recode(options);
        const Bytes plain = Recode("-c none -r 1");
        RasterReader reader = RasterReader::Open(*ReadTiffInfo(file)).value();
        RasterReader expected = RasterReader::Open(*ReadTiffInfo(plain)).value();
        std::mt19937 random;
        for (int i = 0; i < 300; ++i) {
            const int y = int(random() % reader.Height());
            ASSERT_TRUE(std::ranges::equal(reader.Row(y), expected.Row(y))) << options << y;
        }
    }
}

TEST(RasterReader, PaintsWhatIsSoundAndReportsTheRest)
{
    const BandBitmap picture = TestPicture();
    SaveSource(picture.Head());
    const Bytes file = Recode("-c g4 -r 50");
    const TiffInfo sound = ReadTiffInfo(file).value();

    TiffInfo info = sound;
    info.offsets[1] = file.size() + 10;
    RasterReader reader = RasterReader::Open(info).value();
    picture.Head().Rows(50, 50).FillWhite();
    EXPECT_TRUE(PaintPage(reader) == ToPbm(picture.Head()));
    EXPECT_EQ(Decode(info), "1001 Error in Group3 Decode\n");

    info.offsets[1] = 0; // left out on purpose
    EXPECT_TRUE(Decode(info) == ToPbm(picture.Head()));

    Bytes shortTable = file;
    shortTable[EntryOf(file, 273) + 4] -= 1;
    EXPECT_EQ(DecodeTiff(shortTable), "1 Tile out of range.");

    const std::pair<const char*, const char*> cuts[] = {
        {"-c none -r 50", "1001 Error in Uncompress Decode\n"},
        {"-c packbits -r 50", "1001 Error in PackBits Decode\n"},
        {"-c g3 -t -w 256 -l 256", "1001 Error in Group3 Decode2\n"},
    };
    for (const auto& [options, expected] : cuts) {
        const Bytes coded = Recode(options);
        info = ReadTiffInfo(coded).value();
        info.byteCounts[1] /= 2;
        EXPECT_EQ(Decode(info), expected);
    }
}

TEST(RasterReader, RefusesWhatItCannotDecode)
{
    SaveSource(TestPicture().Head());
    test::Shell("convert -size 8x8 gradient: -depth 8 -compress none grey.tif");
    for (const Bytes& file : {Recode("-c lzw"), Load("grey.tif")})
        EXPECT_FALSE(RasterReader::Open(ReadTiffInfo(file).value()));
    EXPECT_FALSE(RasterReader::Open(CalsInfo{.width = 4'000'000'000, .height = 1}));
    EXPECT_FALSE(RasterReader::Open(CalsInfo{.width = 100, .height = 0}));
    EXPECT_FALSE(ReadTiffInfo(ByteView(Load("grey.tif")).first(30)));
}

TEST(Cals, DecodesWhatImageMagickWritesAndNoticesACut)
{
    const BandBitmap picture = TestPicture();
    SaveSource(picture.Head());
    test::Shell("convert source.pbm -density 300 cals:a.cal");
    const Bytes file = Load("a.cal");
    const CalsInfo info = ReadCalsInfo(file).value();
    EXPECT_EQ(info.yDensity, 300u);
    EXPECT_TRUE(Decode(info) == ToPbm(picture.Head()));
    EXPECT_EQ(Decode(*ReadCalsInfo(ByteView(file).first(file.size() - 9))),
              "1001 Error in Group3 Decode\n");
    EXPECT_FALSE(ReadCalsInfo(ByteView(file).first(2047)));
}

TEST(Cals, ReadsTheNumbersOfTheHeaderHoweverTheyArePadded)
{
    const auto read = [](const char* orientation, const char* counts, const char* density) {
        const std::string file = fmt::format("{:768}{:128}{:128}{:128}{:896}",
                                             "srcdocid:", "rtype: 1", orientation, counts, density);
        const auto info = ReadCalsInfo(platform::AsBytes(file));
        return info ? fmt::format("{} {} {} {}", info->lineProgression, info->width, info->height,
                                  info->xDensity)
                    : "refused";
    };
    EXPECT_EQ(read("rorient: 000,270", "rpelcnt: 003400,004400", "rdensty: 1600"),
              "270 3400 4400 1600");
    EXPECT_EQ(read("rorient: 0,90", "rpelcnt: 34,44", "rdensty: 1601"), "90 34 44 400");
    EXPECT_EQ(read("rorient: 0,90", "rpelcnt: 3400,4400", ""), "90 3400 4400 400");
    EXPECT_EQ(read("", "rpelcnt: 3400,4400", "rdensty: 200"), "refused");
}

TEST(Cals, ATiffBodyCalledUncompressedIsGroup4)
{
    const BandBitmap picture = TestPicture();
    SaveSource(picture.Head());
    Bytes body = Recode("-c g4 -r 4");
    body[EntryOf(body, 259) + 8] = 1;
    const Bytes file = platform::ToBytes(fmt::format("{:1431}IIN1", "srcdocid:") +
                                         std::string(platform::AsText(body).substr(4)));
    EXPECT_TRUE(DecodeTiff(file) == ToPbm(picture.Head()));
    EXPECT_EQ(ReadTiffInfo(file)->XDotsPerInch(), 400);
}

} // namespace
} // namespace imaging
