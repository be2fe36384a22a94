#include "imaging/rasterdecode/detect.h"
#include "imaging/vectorcode/encoder.h"
#include "pictures.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

using namespace std::string_literals;
using enum records::FileFormat;
using Case = std::pair<std::string, records::FileFormat>;

const std::string JdxHeader = "BEGMF \"a\";\r\nMFVERSION 1;\r\nENDMF;\r\n";

records::FileFormat Detect(std::string_view content)
{
    return DetectFormat(platform::AsBytes(content));
}

TEST(Detect, KnowsWhatOtherProgramsWriteWithOrWithoutAPlotControlHeader)
{
    SaveSource(TestPicture().Head());
    const Case cases[] = {
        {"gs -q -sDEVICE=ps2write -o out -c showpage", PostScript},
        {"gs -q -sDEVICE=pdfwrite -o out -c showpage", Pdf},
        {"echo 0 0 1 1 | graph -T hpgl > out", Hpgl2},
        {"tiffcp -L source.tif out", TiffIntel},
        {"tiffcp -B source.tif out", TiffMotorola},
        {"convert source.pbm cals:out", Cals},
        {"convert source.pbm png:out", Png},
        {"convert source.pbm bmp3:out", Bmp},
        {"convert source.pbm jpg:out", Jpeg},
        {"zip -q a.zip source.pbm && mv a.zip out", Zip},
    };
    for (const auto& [command, format] : cases) {
        test::Shell(command);
        const std::string file = test::Slurp(test::Scratch("out"));
        EXPECT_EQ(Detect(file), format) << command;
        EXPECT_EQ(Detect(JdxHeader + file), format) << command;
    }
    EXPECT_EQ(DetectFormat(Encoder(400, "", 0).Finish()), VectorCode);
}

TEST(Detect, GoesBySignaturesAndThenByContent)
{
    const std::string calCompRecord = "\x02 !\"#Z\x03"; // 1 + 2 + 3 = '`' - 'Z'
    const std::string unchecked = "\x02\x02 abc0\x03";
    const Case cases[] = {
        {"", Unknown},
        {"\x04%!PS", PostScript},
        {"%%Title IN;", Hpgl2},
        {"PK\x03\x04\x0A", Unknown},
        {"RZM", Rzm},
        {"(DWF V06.00)", Dwf},
        {"AC1016", DwgR14},
        {"AC1015", Dwg2000},
        {"AC1018", Dwg2004},
        {"AC1009", Dxf},
        {"  0\r\nSECTION", Dxf},
        {"999\nIN;\n$EXTMIN", Dxf},
        {std::string(1000, 'x') + "$EXTMIN", Unknown},
        {"\xFFWPC", WordPerfectGraphic},
        {"\xD0\xCF\x11\xE0", OleDocument},
        {"\x8F\xFC\x34\xED", Label},
        {fmt::format("{:1431}IIN1", "srcdocid:"), CalsTiff},
        {"some text IN;SP1;", Unknown},
        {"\x1B%-1B", Hpgl2},
        {"xPS123", Hpgl2},
        {"xSP2;", Hpgl2},
        {"xPD1234,5", Hpgl2},
        {"xPD123,5", Unknown},
        {"xPW0.350;", Hpgl2},
        {"PU 0 0\nPD 4000 4000 8000 0\n", Hpgl2},
        {"\r\n in;sp1;pa10,10;pd20,20;", Hpgl2},
        {"\x1B"
         "E\x1B&l1O\x1B%1Bpu0 0 pd10 10",
         Hpgl2},
        {"IN THE BEGINNING", Unknown},
        {"PU 0 0 the pen", Unknown},
        {"SP PA PD", Unknown},
        {"CALCOMP IN;SP1;", Unknown},
        {std::string(2000, 'x') + "IN;", Unknown},
        {JdxHeader, Unknown},
        {std::string(20, 'x') + JdxHeader, PlotControl},
        {calCompRecord + "IN;", CalComp},
        {"\x1A junk" + unchecked, Unknown},
        {unchecked + unchecked + unchecked, CalComp},
        {unchecked + unchecked, Unknown},
        {"x %% !\"#Z\r", CalComp},
        {">>>>>>>>>>>" + calCompRecord, Unknown},
        {std::string(3000, 'x') + calCompRecord, Unknown},
        {"&&&&^" + std::string(3000, 'x') + calCompRecord, CalComp},
        {"\0\x22\0\x01\x10\x41"s, Cgm},
        {"BegMF 'a.CGM'", Cgm},
        {"\x08\x09\xFE\x02", Dgn},
    };
    for (const auto& [content, format] : cases)
        EXPECT_EQ(Detect(content), format) << content.substr(0, 40);
}

} // namespace
} // namespace imaging
