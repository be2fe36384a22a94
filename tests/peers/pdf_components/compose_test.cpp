// The composer with each kind of page that it takes, judged by poppler: fax-coded pages stay
// fax-coded, the others are deflated, and every page shows the pixels that went in.
#include "peers/pdf_components/compose.h"
#include "peers/pdf_components/pdf_facts.h"
#include "platform/error.h"
#include "platform/files.h"
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <tiffio.h>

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

std::string Write(const Kind& kind)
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
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 50);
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

/// The pixels of the page as poppler shows it at the raster's density that differ from it.
std::size_t Differences(const std::string& pdf)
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
    EXPECT_EQ(width, Width);
    EXPECT_EQ(height, Height);
    std::size_t differences = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            int value = 0;
            in >> value;
            differences += (value < maximum / 2) != Black(x, y);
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
