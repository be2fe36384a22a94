#include "graphics/pens/pen_table.h"
#include "plotengine/jdx/jdx_interpreter.h"
#include "plotengine/print/engine_renderer.h"
#include "records/image.h"
#include "records/label_info.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace plotengine {
namespace {

std::string ControlFile(std::string_view unit,
                        std::initializer_list<std::pair<std::uint16_t, const char*>> records)
{
    using imaging::JdxParser;
    std::string text;
    JdxParser::WriteCGMHeader(text, "test");
    JdxParser::WriteCGMVersion(text, 1);
    JdxParser::WriteCGMDesciptor(text, "Wuq JDX", "2.0", "Header", unit);
    for (const auto& [number, parameters] : records)
        JdxParser::WriteAppldata(number, text, parameters);
    JdxParser::WriteCGMTrailer(text);
    return test::WriteScratch("control.jdx", text);
}

TEST(JdxInterpreter, SetsTheDrawingInTheOrderOfItsKeys)
{
    records::Image drawing;
    drawing.WindowLeft = 100;
    records::LABEL_INFO text;
    ASSERT_TRUE(
        JdxInterpreter(drawing, text)
            .ParseJDXFile(ControlFile("Metric", {{2, "co=3, JI=7"},
                                                 {3, "RO=180, AR=1, RO=90, XS=0.5, SL=25.4"},
                                                 {21, "PF=8, AF=1, ME=2, RM=7"},
                                                 {22, "FO=3, LE=297, BE=0"},
                                                 {25, "AW=25.4, AX=50.8"},
                                                 {29, "LR=1, TB=0"},
                                                 {56, "FS=9, OR=1"}})));
    EXPECT_EQ(drawing.Copies, 3);
    EXPECT_EQ(drawing.JobId, 7);
    EXPECT_EQ(drawing.Rotation(), 180);
    EXPECT_EQ(drawing.Scale, 0.5);
    EXPECT_EQ(drawing.XOffset, -400);
    EXPECT_EQ(std::pair(drawing.PaperWidth, drawing.PaperHeight), std::pair(6800, 4400));
    EXPECT_EQ(drawing.PaperRule, records::PaperRule::Keep);
    EXPECT_EQ(drawing.Media, records::Media::Film);
    EXPECT_EQ(drawing.RollFit, records::RollFit::Exact);
    EXPECT_EQ(drawing.Fold, (records::FoldSettings{.FolderOptions = 4, .FoldHeight = 4677}));
    EXPECT_EQ(std::pair(drawing.WindowLeft, drawing.WindowRight), std::pair(800, 500));
    EXPECT_EQ(drawing.Alignment, records::Alignment::TopRight);
    EXPECT_EQ(std::pair(text.Size, text.TextAngle), std::pair(90, 900));
}

TEST(JdxInterpreter, PensAreInTheUnitOfTheirOwnFile)
{
    records::Image drawing;
    drawing.FileFormat = records::FileFormat::VectorCode;
    drawing.PlotControlFlag = true;
    graphics::PenTable table;

    drawing.PlotControlFileName = ControlFile("Metric", {{1, "PN=2-3, PW=1, PP=3"}});
    ApplyJdxPens(drawing, table);
    drawing.PlotControlFileName =
        ControlFile("Inches", {{1, "PN=7, PW=0.5"}, {1, "PN=300-400, PP=20"}});
    ApplyJdxPens(drawing, table);

    EXPECT_EQ(table.pens[3].width, 16);
    EXPECT_EQ(table.pens[2].pattern, 13);
    EXPECT_EQ(table.pens[4].width, graphics::DefaultPenWidth);
    EXPECT_EQ(table.pens[7].width, 200);
    EXPECT_EQ(table.pens[255].pattern, 20);
    EXPECT_EQ(table.pens[254].pattern, 0);
}

TEST(JdxInterpreter, NoFileOfTheEngineTakesTheUnitOrTextSettingsOfTheOneBefore)
{
    EngineRenderer engine({});
    records::Image drawing;
    drawing.PlotControlFileName = ControlFile("Metric", {{56, "FS=9, OR=1"}});
    ASSERT_TRUE(engine.ParseJDXFile(drawing));
    EXPECT_EQ(engine.OpenOptions().textSheet.Size, 90);

    drawing.PlotControlFileName = ControlFile("Inches", {{56, "TM=1"}});
    ASSERT_TRUE(engine.ParseJDXFile(drawing));
    EXPECT_EQ(drawing.YOffset, 400);
    EXPECT_EQ(engine.OpenOptions().textSheet, records::DefaultTextSheet());
}

} // namespace
} // namespace plotengine
