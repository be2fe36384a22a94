// The whole unattended road through the real program, as "./run --print" takes it.
#include "support/folders.h"
#include "support/shell.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

using test::Shell;
using testing::AllOf;
using testing::HasSubstr;

/// How many pixels differ between the inked areas of two pictures, as a share of the ink.
double InkDifference(const std::string& sheet, const std::string& source)
{
    Shell(fmt::format("convert {} -trim +repage a.pbm && convert {} -trim +repage b.pbm", sheet,
                      source));
    const double ink = std::stod(Shell("convert b.pbm -format '%[fx:(1-mean)*w*h]' info:"));
    return static_cast<double>(
               test::DifferingPixels(test::Scratch("a.pbm"), test::Scratch("b.pbm"))) /
           ink;
}

TEST(Unattended, EveryDrawingComesOutAndTheBadOnesAreNamed)
{
    Shell(
        "convert -size 1600x2400 xc:white -draw 'rectangle 100,200 900,500 line 100,2000 1400,300' "
        "-monochrome -units PixelsPerInch -density 400 -compress Group4 scan.tif && mkdir other && "
        "convert scan.tif -rotate 90 other/scan.cal && "
        "convert -size 200x100 xc:gray60 -alpha off -depth 8 -compress LZW grey.tif");
    test::WriteScratch(
        "pages.ps",
        "%!PS\n<</PageSize [612 792]>> setpagedevice 72 72 144 288 rectfill 360 576 72 36 rectfill "
        "showpage 72 72 36 36 rectfill showpage\n");
    Shell("gs -q -sDEVICE=pdfwrite -o pages.pdf pages.ps && gs -q -sDEVICE=tiffg4 -r400 -o "
          "page%d.tif pages.pdf");
    test::WriteScratch(
        "wide pen.plt",
        "\x1b%-1BBPIN;NP8;PW12.7;LA1,1;SP2;PU1016,2032;PD11176,2032;PU;PW0.1;PU0,0;PD10,0;PU;" +
            std::string(60, ';') + "SP0;PG;");
    test::WriteScratch("junk.bin", std::string(300, '\xFE'));

    const test::ShellResult run = test::TryShell(fmt::format(
        "TMPDIR=$PWD timeout 280 python3 {} {} print out scan.tif junk.bin other/scan.cal "
        "missing.plt pages.pdf 'wide pen.plt' grey.tif",
        test::SourcePath("scripts/station.py").string(), test::BinaryPath("ShopFloor").string()));
    EXPECT_EQ(run.exitCode, 1);
    // A refused file is named with the reason and remedy that the job window gives.
    EXPECT_THAT(run.output, AllOf(HasSubstr("junk.bin: FAILED. junk.bin is not a drawing"),
                                  HasSubstr("grey.tif: FAILED. grey.tif cannot be printed. LZW "
                                            "compression is not supported. Save the file with "
                                            "Group 4 compression.\n"),
                                  HasSubstr("missing.plt: FAILED"),
                                  HasSubstr("other/scan.cal: printed as out/scan_2.TIF\n")));
    ASSERT_EQ(Shell("LC_ALL=C ls out"),
              "pages.TIF\npages_2.TIF\nscan.TIF\nscan_2.TIF\nwide pen.TIF\n");

    EXPECT_THAT(Shell("tiffinfo out/scan.TIF"),
                AllOf(HasSubstr("CCITT Group 4"), HasSubstr("400, 400 pixels/inch")));
    EXPECT_THAT(Shell("tiffinfo out/pages_2.TIF"), HasSubstr("Width: 3400 Image Length: 4400"));
    EXPECT_EQ(InkDifference("out/scan.TIF", "scan.tif"), 0);
    EXPECT_EQ(InkDifference("out/scan_2.TIF", "other/scan.cal -sample 200%"),
              0); // It states 200 dpi.
    EXPECT_LT(InkDifference("out/pages.TIF", "page1.tif"), 0.01);
    EXPECT_LT(InkDifference("out/pages_2.TIF", "page2.tif"), 0.01);
    EXPECT_NEAR(
        std::stod(Shell(
            "convert -quiet 'out/wide pen.TIF' -crop 1x+2000+0 -format '%[fx:(1-mean)*h]' info:")),
        200, 2);
}

} // namespace
