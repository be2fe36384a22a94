// The composer with each kind of page that it takes, judged by poppler: fax-coded pages stay
// fax-coded, the others are deflated, and every page shows the pixels that went in.
#include "graphics/output/channel/channel.h"
#include "graphics/output/forms/raster_file_writer.h"
#include "graphics/output/forms/raster_headers.h"
#include "peers/pdf_components/compose.h"
#include "peers/pdf_components/pdf_facts.h"
#include "platform/error.h"
#include "platform/files.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <tiffio.h>

#include <functional>
#include <sstream>

namespace pdfcomponents {
namespace {

constexpr std::uint32_t Width = 320;
constexpr std::uint32_t Height = 200;

bool Black(std::uint32_t x, std::uint32_t y)
{
    return x < 4 || y < 4 || x * Height / Width == y || (y > 30 && y < 50 && x > 60 && x < 160);
}

struct Kind {
    const char* name;
    std::uint16_t compression;
    std::uint16_t photometric;
    std::uint32_t group3Options;
    std::uint16_t samples;
    /// What pdfimages lists for the page's picture.
    const char* listed;
};

std::string Write(const Kind& kind, std::uint32_t rowsPerStrip = 50)
{
    const std::string path = ::test::Scratch(fmt::format("{}.tif", kind.name)).string();
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, Width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, Height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, kind.samples == 3 ? 8 : 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, kind.samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, kind.compression);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, kind.photometric);
    if (kind.compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, kind.group3Options);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 100.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 100.0f);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    const bool blackIsOne = kind.photometric == PHOTOMETRIC_MINISWHITE;
    for (std::uint32_t y = 0; y < Height; ++y) {
        std::vector<std::uint8_t> row(kind.samples == 3 ? Width * 3 : (Width + 7) / 8);
        for (std::uint32_t x = 0; x < Width; ++x) {
            const bool black = Black(x, y);
            if (kind.samples == 3) {
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] = black ? 0 : 255;
            } else if (black == blackIsOne) {
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        EXPECT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
    }
    TIFFClose(tiff);
    return path;
}

/// The pixels of the page as poppler shows it at the raster's density that differ from what it
/// should show, by default the raster as it was written.
std::size_t Differences(const std::string& pdf, std::uint32_t shownWidth = Width,
                        std::uint32_t shownHeight = Height,
                        const std::function<bool(std::uint32_t, std::uint32_t)>& black = Black)
{
    ::test::Shell(fmt::format("pdftoppm -r 100 -gray {} shown && convert shown-1.pgm "
                              "-compress none shown.pgm",
                              pdf));
    std::istringstream in(::test::Slurp(::test::Scratch("shown.pgm")));
    std::string magic;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    EXPECT_EQ(width, shownWidth);
    EXPECT_EQ(height, shownHeight);
    std::size_t differences = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            int value = 0;
            in >> value;
            differences += (value < maximum / 2) != black(x, y);
        }
    }
    return differences;
}

TEST(ComposePdf, EachCodingOfPageShowsItsPixels)
{
    const Kind kinds[] = {
        {"group4", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 0, 1, "ccitt"},
        {"group4inverse", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISBLACK, 0, 1, "ccitt"},
        {"group3", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, 0, 1, "ccitt"},
        {"group3twod", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, GROUP3OPT_2DENCODING, 1,
         "ccitt"},
        {"huffman", COMPRESSION_CCITTRLE, PHOTOMETRIC_MINISWHITE, 0, 1, "ccitt"},
        {"lzw", COMPRESSION_LZW, PHOTOMETRIC_MINISBLACK, 0, 1, "image"},
        {"colour", COMPRESSION_PACKBITS, PHOTOMETRIC_RGB, 0, 3, "image"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string pdf = ::test::Scratch(fmt::format("{}.pdf", kind.name)).string();
        ASSERT_EQ(ComposePdf({Write(kind)}, pdf, true, {}), ComposeEnd::Done);
        EXPECT_EQ(::test::TryShell("qpdf --check " + pdf).exitCode, 0);
        const std::string listed = ::test::Shell(
            "pdfimages -list " + pdf + " | tail -n +3 | awk '{print $9}' | sort -u | tr -d '\\n'");
        EXPECT_EQ(listed, kind.listed);
        // Resampling moves a few edge pixels where the strips meet; a page upside down or inverted
        // differs in thousands.
        EXPECT_LT(Differences(pdf), std::size_t{Width} * Height / 100);
        const PdfFacts facts = ReadPdfFacts(pdf);
        EXPECT_EQ(facts.pageCount, 1);
        EXPECT_EQ(facts.pixelWidth, static_cast<std::int32_t>(Width));
        EXPECT_EQ(facts.pixelHeight, static_cast<std::int32_t>(Height));
        EXPECT_DOUBLE_EQ(facts.pageWidth, 3.2);
    }
}

/// A CALS file of the raster as the plot writers make it, with the orientation given.
std::string WriteCals(const std::string& orientation)
{
    const Kind group4{"cals", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 0, 1, "ccitt"};
    TIFF* tiff = TIFFOpen(Write(group4, Height).c_str(), "r");
    std::string coded(static_cast<std::size_t>(TIFFGetStrileByteCount(tiff, 0)), '\0');
    EXPECT_GT(TIFFReadRawStrip(tiff, 0, coded.data(), static_cast<tmsize_t>(coded.size())), 0);
    TIFFClose(tiff);
    const platform::Bytes written = graphics::EncodeCalsHeader(
        {.width = static_cast<int>(Width), .length = static_cast<int>(Height), .resolution = 100});
    std::string header(written.begin(), written.end());
    const std::size_t at = header.find("rorient: ");
    header.replace(at + 9, orientation.size(), orientation);
    return ::test::WriteScratch(fmt::format("{}.cal", orientation.substr(0, 3)), header + coded)
        .string();
}

TEST(ComposePdf, ACalsPageIsShownTurnedAsItsHeaderSays)
{
    // The directions of the pels in a row and of the rows, counter-clockwise from the x axis: the
    // usual page runs left to right and top to bottom. The plot writers write 090,270 for rows as
    // they are stored, which turns nothing.
    const auto asStored = [](std::uint32_t x, std::uint32_t y) { return Black(x, y); };
    const auto quarterLeft = [](std::uint32_t x, std::uint32_t y) {
        return Black(Width - 1 - y, x);
    };
    const auto half = [](std::uint32_t x, std::uint32_t y) {
        return Black(Width - 1 - x, Height - 1 - y);
    };
    const auto quarterRight = [](std::uint32_t x, std::uint32_t y) {
        return Black(y, Height - 1 - x);
    };
    const struct {
        const char* orientation;
        bool turned;
        std::function<bool(std::uint32_t, std::uint32_t)> black;
    } cases[] = {{"000,270", false, asStored},
                 {"090,270", false, asStored},
                 {"090,000", true, quarterLeft},
                 {"180,090", false, half},
                 {"270,180", true, quarterRight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const std::string pdf = ::test::Scratch("cals.pdf").string();
        ASSERT_EQ(ComposePdf({WriteCals(c.orientation)}, pdf, true, {}), ComposeEnd::Done);
        EXPECT_LT(Differences(pdf, c.turned ? Height : Width, c.turned ? Width : Height, c.black),
                  std::size_t{Width} * Height / 100);
    }
}

// Rows of sheets are stored in whole bytes, which for these widths is not whole words; the page is
// as wide as the sheet, with the ink at its right edge where it was drawn.
TEST(ComposePdf, ASheetThatTheStationWroteIsAPageOfItsOwnSize)
{
    using enum graphics::Compression;
    constexpr int Length = 40;
    for (const int width : {4400, 9354}) {
        records::BandBitmap sheet(width, Length);
        std::string pbm = fmt::format("P4 {} {}\n", width, Length);
        for (int y = 0; y < Length; ++y) {
            for (int x = 0; x < width; ++x) {
                if (x < y || x >= width - 3 || (y > 10 && y < 20 && x % 97 < 30))
                    sheet.Head().Row(y)[x / 8] &= static_cast<std::uint8_t>(~(0x80 >> x % 8));
            }
            for (int at = 0; at < (width + 7) / 8; ++at)
                pbm += static_cast<char>(~sheet.Head().Row(y)[at]);
        }
        const auto source = ::test::WriteScratch("sheet.pbm", pbm);
        for (const graphics::Compression compression : {None, Huffman, PackBits}) {
            SCOPED_TRACE(fmt::format("{} {}", width, static_cast<int>(compression)));
            const std::string page = ::test::Scratch("sheet.tif").string();
            {
                const auto file = graphics::OpenFileChannel(page);
                graphics::RasterFileWriter writer(*file, {.compression = compression,
                                                          .width = width,
                                                          .length = Length,
                                                          .resolution = 400});
                writer.Write(sheet.Head());
                writer.Finish();
                file->Finish();
            }
            const std::string pdf = ::test::Scratch("sheet.pdf").string();
            ASSERT_EQ(ComposePdf({page}, pdf, true, {}), ComposeEnd::Done);
            EXPECT_EQ(::test::TryShell("qpdf --check " + pdf).exitCode, 0);
            EXPECT_THAT(::test::Shell("pdfinfo " + pdf),
                        testing::ContainsRegex(
                            fmt::format("Page size: +{:g} x 7.2 pts", width * 72 / 400.0)));
            // The picture as the page holds it, not resampled for a screen.
            ::test::Shell(fmt::format("pdfimages -png {} held", pdf));
            EXPECT_EQ(::test::DifferingPixels(source, ::test::Scratch("held-000.png")), 0);
        }
    }
}

TEST(ComposePdf, RefusesWhatItCannotReadAndStopsWhenTold)
{
    const Kind group4{"g4", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 0, 1, "ccitt"};
    const std::string page = Write(group4);
    const std::string pdf = ::test::Scratch("out.pdf").string();
    const std::string junk = ::test::WriteScratch("junk.tif", "not a picture").string();
    EXPECT_THROW(ComposePdf({page, junk}, pdf, true, {}), platform::Error);
    EXPECT_THROW(ComposePdf({}, pdf, true, {}), platform::Error);
    EXPECT_FALSE(platform::FileExists(pdf));

    int told = 0;
    EXPECT_EQ(ComposePdf({page, page, page}, pdf, true,
                         [&](int done, int total) {
                             EXPECT_EQ(total, 3);
                             return ++told < 2 && done == told;
                         }),
              ComposeEnd::Cancelled);
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(platform::FileExists(pdf));

    ASSERT_EQ(ComposePdf({page}, pdf, true, {}), ComposeEnd::Done);
    EXPECT_THROW(ComposePdf({page, page}, pdf, false, {}), platform::Error)
        << "an existing file is kept unless it may be replaced";
    EXPECT_EQ(ReadPdfFacts(pdf).pageCount, 1);
    EXPECT_THROW(ReadPdfFacts(junk), platform::Error);
}

} // namespace
} // namespace pdfcomponents
