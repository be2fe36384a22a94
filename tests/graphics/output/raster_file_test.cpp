#include "graphics/output/encode/band_encoder.h"
#include "graphics/output/encode/packbits.h"
#include "graphics/output/forms/plot_control_header.h"
#include "graphics/output/forms/scan_file_writer.h"
#include "imaging/jdxreader/jdx_parser.h"
#include "pictures.h"
#include "platform/error.h"
#include "records/printer_options.h"
#include "records/stored_image.h"
#include "support/shell.h"

#include <gmock/gmock.h>

namespace graphics {
namespace {

using platform::Bytes;
using testing::HasSubstr;
using testing::Not;

void WritePicture(Channel& channel, const records::BitmapHead& picture, RasterFileSpec spec,
                  std::size_t mostStripBytes = MostStripBytes)
{
    spec.width = picture.width;
    spec.length = picture.height;
    spec.resolution = 400;
    RasterFileWriter writer(channel, spec, mostStripBytes);
    test::InBands(picture, [&](const auto& band) { writer.Write(band); });
    writer.Finish();
    channel.Finish();
}

TEST(RasterFile, EveryFormDecodesToItsSource)
{
    const auto picture = test::AwkwardPicture(5501, 160);
    const auto source = test::SavePbm(picture.Head(), "source.pbm");
    WritePicture(*OpenFileChannel(test::Scratch("out.cals")), picture.Head(), {Compression::Cals});
    EXPECT_EQ(test::DifferingPixels(source, test::Scratch("out.cals")), 0);

    using enum Compression;
    for (const Compression compression : {None, Huffman, Group3, Group4, PackBits}) {
        const bool engine = compression == Group3 || compression == PackBits;
        for (const bool tiled : {false, true}) {
            SCOPED_TRACE(fmt::format("{} {}", static_cast<int>(compression), tiled));
            const auto path = test::Scratch("out.tif");
            WritePicture(*OpenFileChannel(path), picture.Head(),
                         {.compression = compression,
                          .layout = engine ? RasterLayout::Engine : RasterLayout::Station,
                          .tiled = tiled});
            EXPECT_THAT(test::Shell("tiffinfo -D out.tif && convert out.tif info:"),
                        Not(testing::ContainsRegex("rror|Bad|Premature|mismatch|arning")));
            EXPECT_EQ(test::DifferingPixels(source, path), 0);
            const std::string file = test::Slurp(path);
            if (!tiled) {
                EXPECT_EQ(platform::ByteReader(platform::AsBytes(file), 162).U32(),
                          file.size() - (engine ? 304 : 816));
            }
        }
    }
}

TEST(RasterFile, ALongImageIsCutIntoStripsOrTilesThatLibtiffReads)
{
    // Three tiles across and down, the last of each only partly the image's.
    const auto picture = test::AwkwardPicture(601, 600);
    const auto source = test::SavePbm(picture.Head(), "source.pbm");
    constexpr std::size_t StripBytes = 76 * 37;
    using enum Compression;
    for (const Compression compression : {None, Huffman, Group4, PackBits}) {
        for (const bool tiled : {false, true}) {
            SCOPED_TRACE(fmt::format("{} {}", static_cast<int>(compression), tiled));
            const auto path = test::Scratch("out.tif");
            // A stream, so that the strips' tables are written only when the data is whole.
            MemoryChannel out;
            WritePicture(out, picture.Head(), {.compression = compression, .tiled = tiled},
                         StripBytes);
            test::WriteScratch("out.tif", platform::AsText(out.View()));
            const std::string info = test::Shell("tiffinfo -D out.tif && convert out.tif info:");
            EXPECT_THAT(info, Not(testing::ContainsRegex("rror|Bad|Premature|mismatch|arning")));
            EXPECT_THAT(info,
                        HasSubstr(tiled ? "Tile Width: 256 Tile Length: 256" : "Rows/Strip: 37"));
            EXPECT_THAT(
                test::Shell("tiffdump out.tif"),
                testing::ContainsRegex(tiled ? "TileOffsets \\(324\\) LONG \\(4\\) 9<816 "
                                             : "StripOffsets \\(273\\) LONG \\(4\\) 17<816 "));
            EXPECT_EQ(test::DifferingPixels(source, path), 0);
        }
    }
}

TEST(RasterFile, AnImageThatItsFormCannotHoldIsRefusedBeforeAByteIsWritten)
{
    using enum Compression;
    const RasterFileSpec cases[] = {
        {.compression = Cals, .width = MostCalsPels + 1, .length = 10},
        {.compression = Cals, .width = 10, .length = MostCalsPels + 1},
        {.compression = None, .width = 8 << 16, .length = (1 << 16) + 1},
    };
    for (const RasterFileSpec& spec : cases) {
        MemoryChannel out;
        EXPECT_THROW(RasterFileWriter(out, spec), platform::Error) << spec.width;
        EXPECT_EQ(out.Size(), 0u);
    }
    // Its rows fit, but not with the tables of a strip for each row.
    const RasterFileSpec rows{.compression = None, .width = 8 << 16, .length = (1 << 16) - 1};
    MemoryChannel fits, tooLarge;
    EXPECT_NO_THROW(RasterFileWriter(fits, rows));
    EXPECT_THROW(RasterFileWriter(tooLarge, rows, 1 << 16), platform::Error);
    EXPECT_EQ(tooLarge.Size(), 0u);
}

// Wide images are coded a band on each thread, and their codes joined at any bit; the last
// image's bands hold more than the coders may hold at once, so some wait for the ones before.
TEST(RasterFile, Group4IsBitForBitThatOfLibtiff)
{
    for (const auto& [width, height] : {std::pair{1, 300},
                                        {63, 300},
                                        {64, 300},
                                        {65, 300},
                                        {640, 300},
                                        {2560, 300},
                                        {5501, 300},
                                        {60000, 1500}}) {
        const auto picture = test::AwkwardPicture(width, height);
        test::SavePbm(picture.Head(), "source.pbm");
        test::Shell(fmt::format("ppm2tiff -c g4 -r {} source.pbm theirs.tif", height));
        const std::string theirs = test::Slurp(test::Scratch("theirs.tif"));
        for (const Coding coding : {Coding::Parallel, Coding::OneThread}) {
            MemoryChannel out;
            const auto encoder =
                MakeBandEncoder(Compression::Group4, width, out, EndPadding::Short, coding);
            test::InBands(picture.Head(), [&](const auto& band) { encoder->Write(band); });
            encoder->Finish();
            const std::string_view ours = platform::AsText(out.View().first(out.Size() - 1));
            EXPECT_EQ(theirs.find(ours), 8u) << width << " " << static_cast<int>(coding);
        }
    }
}

TEST(RasterFile, EndCodeIsPaddedByTheLayout)
{
    const records::BandBitmap white(14400, 9);
    for (const auto& [padding, expected] :
         {std::pair{EndPadding::Short, Bytes{0xFF, 0x80, 0x08, 0x00, 0x80, 0}},
          {EndPadding::Long, Bytes{0xFF, 0x80, 0x08, 0x00, 0x80, 0, 0, 0}}}) {
        MemoryChannel out;
        const auto encoder = MakeBandEncoder(Compression::Group4, 14400, out, padding);
        encoder->Write(white.Head());
        encoder->Finish();
        EXPECT_EQ(platform::ToBytes(out.View()), expected);
    }
}

TEST(RasterFile, PackBitsPackets)
{
    const std::pair<Bytes, Bytes> cases[] = {
        {{1, 2, 2, 3}, {3, 1, 2, 2, 3}},
        {{1, 2, 2, 2}, {0, 1, 0xFE, 2}},
        {{1, 2, 3, 3, 4}, {1, 1, 2, 0xFF, 3, 0, 4}},
        {Bytes(300, 7), {0x82, 7, 0x82, 7, 0xD3, 7}},
    };
    for (const auto& [row, expected] : cases) {
        Bytes packed;
        PackBitsRow(row, packed);
        EXPECT_EQ(packed, expected);
    }
}

TEST(RasterFile, ATiffIsTheSameInAStreamAndBehindOtherData)
{
    const auto picture = test::AwkwardPicture(300, 40);
    MemoryChannel alone, appended;
    WritePicture(alone, picture.Head(), {});
    appended.WriteText("ticket");
    WritePicture(appended, picture.Head(), {});
    EXPECT_EQ(platform::AsText(appended.View()).substr(6), platform::AsText(alone.View()));

    const auto port = test::WriteScratch("port", "");
    test::Shell(
        "mkdir -p \"$SHOPFLOOR_HOME/ports\" && ln -s \"$PWD/port\" \"$SHOPFLOOR_HOME/ports/LPT2\"");
    WritePicture(*OpenPortChannel(2), picture.Head(), {});
    EXPECT_EQ(test::Slurp(port), platform::AsText(alone.View()));
}

TEST(ScanFile, GetsItsLengthAtTheEndAndMayBeHalved)
{
    const auto picture = test::AwkwardPicture(640, 50);
    const records::BitmapHead& head = picture.Head();
    for (const auto& [name, compression] :
         {std::pair{"scan.tif", Compression::PackBits}, {"scan.cals", Compression::Cals}}) {
        ScanFileWriter scan(
            test::Scratch(name),
            {.compression = compression, .width = 1280, .length = 60000, .resolution = 200}, true);
        scan.Write({1280, 100, 2 * head.rowBytes, head.bits});
        scan.Finish(80);
        EXPECT_EQ(
            test::DifferingPixels(test::SavePbm(head.Rows(0, 40), "cut.pbm"), test::Scratch(name)),
            0);
    }
    const std::string cals = test::Slurp(test::Scratch("scan.cals"));
    EXPECT_EQ(cals.substr(1024, 24), "rpelcnt: 000640,000040  ");
    EXPECT_EQ(cals.substr(1152, 14), "rdensty: 0200 ");
    EXPECT_THAT(
        [] { ScanFileWriter(test::Scratch("scan.tif/below"), {}); },
        testing::Throws<platform::Error>(testing::Property(&platform::Error::Number, 62294u)));
}

TEST(ScanFile, ATiledScanNarrowedAtItsEndListsTheTilesOfItsWidth)
{
    // Three columns of tiles are cut as the rows come; the sheet then keeps two of them.
    const auto picture = test::AwkwardPicture(640, 300);
    ScanFileWriter scan(test::Scratch("narrow.tif"), {.compression = Compression::Group4,
                                                      .width = 640,
                                                      .length = 300,
                                                      .resolution = 400,
                                                      .tiled = true,
                                                      .imageWidth = 640});
    scan.Write(picture.Head());
    scan.Finish(300, 500);
    EXPECT_THAT(test::Shell("tiffinfo -D narrow.tif && convert narrow.tif info:"),
                Not(testing::ContainsRegex("rror|Bad|Premature|mismatch|arning")));
    test::SavePbm(picture.Head(), "whole.pbm");
    test::Shell("convert whole.pbm -crop 500x300+0+0 +repage narrowed.pbm");
    EXPECT_EQ(test::DifferingPixels(test::Scratch("narrowed.pbm"), test::Scratch("narrow.tif")), 0);
}

TEST(PlotControlHeader, CarriesTheOptions)
{
    const std::string head = "BEGMF \"JDH file\";\r\nMFVERSION 1;\r\nMFDESC \"Wuq JDX, "
                             "Version=2.0, Type=Header, Unit=Inches\";\r\n";
    EXPECT_EQ(JdhClosingHeader(), head + "  APPLDATA 002 \"JB=2\";\r\nENDMF;\r\n");

    records::PrinterOptions options;
    options.PaperFormat = 16;
    options.WhichRoll = 1;
    options.SetFold({.FolderOptions = 1, .FoldBinding = 1, .FoldWidth = 3300, .FoldHeight = 4680});
    EXPECT_EQ(JdhSetHeader(options),
              head + "  APPLDATA 002 \"JB=0, CM=1, CO=1\";\r\n"
                     "  APPLDATA 003 \"XS=1, YS=1, RO=0, AS=0, AR=0\";\r\n"
                     "  APPLDATA 020 \"SS=0\";\r\n"
                     "  APPLDATA 021 \"PF=19, ME=0, AF=1, BY=0, RM=0\";\r\n"
                     "  APPLDATA 022 \"FO=1, ME=0, LE=11.7000, WI=8.2500, BE=0.0025, FR=0\";\r\n"
                     "  APPLDATA 023 \"DE=0\";\r\n"
                     "  APPLDATA 059 \"LG=3\";\r\nENDMF;\r\n");
    records::StoredImage drawing;
    drawing.Copies = 3;
    drawing.Media = records::Media::Film;
    EXPECT_THAT(JdhImageHeader(options, drawing),
                testing::AllOf(HasSubstr("002 \"CO=3, LP=0, BY=1\""), HasSubstr("014 \"PM=0\""),
                               HasSubstr("021 \"ME=2, RS=0, RN=2, BY=0\"")));
    // Long plot is written as it is stored, poster mode as 1 only for a stored 1.
    for (const auto& [stored, written] : {std::pair{1, "LP=1, BY=1\";\r\n  APPLDATA 003 "},
                                          {2, "LP=2, BY=1\";\r\n  APPLDATA 003 "}}) {
        options.EnableLongPlot = options.PosterMode = std::uint8_t(stored);
        const std::string header = JdhImageHeader(options, drawing);
        EXPECT_THAT(header, HasSubstr(written));
        EXPECT_THAT(header, HasSubstr(stored == 1 ? "014 \"PM=1\"" : "014 \"PM=0\""));
    }
    options.EnableLongPlot = options.PosterMode = 0;

    // The reader of these headers takes back every record, also from one longer than 5,000 bytes.
    std::string headers = JdhSetHeader(options);
    while (headers.size() < 6'000)
        headers += JdhImageHeader(options, drawing);
    headers += JdhClosingHeader();
    std::vector<std::string> records;
    const bool parsed = imaging::JdxParser().ParseJdxHeader(
        headers, [&](std::uint16_t record, std::span<const imaging::keyValue> pairs) {
            std::string text = std::to_string(record);
            for (const auto& [key, value] : pairs)
                text += " " + key + "=" + value;
            records.push_back(text);
        });
    EXPECT_TRUE(parsed);
    EXPECT_THAT(records, testing::IsSupersetOf({"2 JB=0 CM=1 CO=1", "59 LG=3", "2 JB=2"}));
    EXPECT_EQ(records.back(), "1111 SIZE=" + std::to_string(headers.size()));
    EXPECT_EQ(std::ranges::count(records, "2 CO=3 LP=0 BY=1"),
              std::ranges::count(records, "1111 TYPE=Header") - 2);
}

} // namespace
} // namespace graphics
