#include "graphics/pens/pattern_files.h"
#include "graphics/pens/patterns.h"
#include "graphics/pens/pen_document.h"
#include "graphics/pens/pen_table.h"
#include "platform/bytes.h"
#include "platform/error.h"
#include "records/group4_runs.h"
#include "records/image.h"
#include "support/folders.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace graphics {
namespace {

using records::PenMapping;
using testing::ElementsAre;

constexpr std::size_t EntrySize = 160;

int InkCells(std::string_view cell)
{
    int count = 0;
    for (const char byte : cell.substr(0, 128))
        count += std::popcount(std::uint8_t(byte));
    return count;
}

std::string Shipped(const std::string& name)
{
    return test::Slurp(test::SourcePath("data/" + name));
}

struct PenFiles : testing::Test {
    test::RecordingSink boxes;
    CPenDoc document{NewPenSet(true, PenMapping(0x7F))};
};

TEST_F(PenFiles, ShippedFilesAreWhatTheProgramWrites)
{
    SavePatternSet(BuiltInPatterns(), test::Scratch("DEFAULT.SET"));
    ASSERT_TRUE(document.OnSaveDocument(test::Scratch("STANDARD.PEN")));
    for (const char* name : {"DEFAULT.SET", "STANDARD.PEN"})
        EXPECT_TRUE(test::Slurp(test::Scratch(name)) == Shipped(name)) << name;

    EXPECT_EQ(Shipped("STANDARD.PEN").size(), 11316u);
    EXPECT_EQ(Shipped("STANDARD.PEN").substr(0, 5), "\x8D\xFC\x34\xED\x64");
    EXPECT_TRUE(LoadStartupPatterns("missing.set") == BuiltInPatterns());
    EXPECT_THAT(boxes.Texts(), ElementsAre());
}

TEST_F(PenFiles, PatternsHaveTheirAmountsOfInk)
{
    constexpr int inkCells[256] = {
        1024, 768, 640, 576, 512, 416, 384, 320, 288, 256, 192, 160, 128, 112, 96,  64,  0,
        32,   64,  96,  128, 192, 256, 320, 416, 480, 608, 704, 768, 832, 864, 896, 960, 896,
        832,  768, 704, 640, 576, 512, 448, 384, 320, 256, 192, 176, 128, 96,  144, 208, 272,
        336,  400, 464, 528, 592, 624, 688, 752, 816, 640, 384, 384, 80,  80,  112, 144, 176,
        208,  264, 304, 304, 344, 392, 528, 680, 744, 0,   0,   0,   256, 256, 384, 512, 512,
        512,  640, 480, 256, 256, 384, 512, 512, 512, 640, 480, 384, 384, 256, 480, 461, 512,
        384,  256, 384, 384, 256, 256, 576, 336, 352, 184, 384, 448, 320, 224, 128, 352, 176,
        352,  192, 384, 224, 448, 352, 208, 512, 640, 556, 201, 132};
    const std::string file = Shipped("DEFAULT.SET");
    ASSERT_EQ(file.size(), 40964u);
    for (std::size_t number = 0; number < 256; ++number)
        EXPECT_EQ(InkCells(file.substr(4 + number * EntrySize, EntrySize)), inkCells[number])
            << number;

    EXPECT_EQ(file.substr(4 + 96 * EntrySize, 9), "\x83\x83\x83\x83\x07\x07\x07\x07\x0E");
    EXPECT_STREQ(&file[4 + 9 * EntrySize + 128], "50% Black");
}

TEST_F(PenFiles, OnePatternGoesThroughItsFile)
{
    records::FillPattern pattern; // a cell every fourth column of every fourth row
    for (int y = 2; y < records::FillPattern::Side; y += 4) {
        for (int x = 1; x < records::FillPattern::Side; x += 4)
            pattern.SetInk(x, y, true);
    }
    SavePatternFile(pattern, test::Scratch("a.pat"));

    const std::string file = test::Slurp(test::Scratch("a.pat"));
    EXPECT_EQ(file.size(), 164u);
    EXPECT_EQ(InkCells(file.substr(4)), 64);
    EXPECT_EQ(file[4 + 2 * 4], 0x44);
    EXPECT_EQ(LoadPatternFile(test::Scratch("a.pat")), pattern);
    EXPECT_THROW((void)LoadPatternFile(test::WriteScratch("cut.pat", file.substr(0, 163))),
                 platform::FormatError);
}

TEST_F(PenFiles, BadPatternSetsChangeWholeEntriesAtMost)
{
    records::FillPatternTable table;
    const std::string foreign = test::SourcePath("data/STANDARD.PEN");
    EXPECT_THROW(LoadPatternSet(table, foreign), platform::FormatError);
    EXPECT_THROW(LoadPatternSet(table, test::Scratch("missing.set")), platform::Error);
    EXPECT_TRUE(table == records::FillPatternTable{});

    const auto cut =
        test::WriteScratch("cut.set", Shipped("DEFAULT.SET").substr(0, 4 + 2 * EntrySize + 100));
    EXPECT_THROW(LoadPatternSet(table, cut), platform::FormatError);
    EXPECT_EQ(table.Patterns[1], BuiltInPatterns().Patterns[1]);
    EXPECT_EQ(table.Patterns[2], records::FillPattern{});

    LoadNewPenSet(table, foreign);
    EXPECT_TRUE(table == BuiltInPatterns());
}

TEST_F(PenFiles, OpeningJudgesTheFile)
{
    const auto patched = [](std::size_t at, std::string_view bytes) {
        return Shipped("STANDARD.PEN").replace(at, bytes.size(), bytes);
    };
    const struct {
        std::string file;
        bool opens;
        unsigned penCount;
        std::vector<std::uint32_t> told;
    } cases[] = {
        {patched(4, "\x65"), true, 256, {60105}},
        {patched(0, "x"), false, 256, {}},
        {patched(48, "\x2C\x01"), true, 0, {60106}},
        {Shipped("STANDARD.PEN").substr(0, 1000), true, 0, {60106}},
    };
    for (const auto& c : cases) {
        const test::RecordingSink told;
        EXPECT_EQ(document.OnOpenDocument(test::WriteScratch("a.pen", c.file)), c.opens);
        EXPECT_EQ(document.Set().PenCount, c.penCount);
        EXPECT_EQ(told.Numbers(), c.told);
    }
}

TEST_F(PenFiles, AFailedSaveIsToldAndLeavesTheSetModified)
{
    document.Edit().MaxWidth = 90;
    EXPECT_FALSE(document.OnSaveDocument(test::WriteScratch("file", "") / "a.pen"));
    EXPECT_TRUE(document.IsModified());
    EXPECT_THAT(boxes.Numbers(), ElementsAre(0xF102));
}

TEST_F(PenFiles, ADrawingTakesItsPenSetOrTheDefaults)
{
    records::PenSetRecord& set = document.Edit();
    set.PenCount = 10;
    set.MappingFlags = PenMapping::Widths;
    set.Pens[200].Width = 33;
    set.Pens[0].Pattern = 39;
    records::Image drawing;
    drawing.PenSetFileName = test::Scratch("a.pen");
    ASSERT_TRUE(document.OnSaveDocument(drawing.PenSetFileName));

    const PenTable pens = MapPenImage(drawing);
    EXPECT_EQ(pens.pens[200].width, 33);
    EXPECT_FALSE(pens.Has(PenMapping::AlternateFill));
    EXPECT_EQ(drawing.PenCount, 10);
    records::Group4Runs band;
    Group4Patterns(pens, band);
    EXPECT_EQ(band.fill.mask[0], 0xCCCCCCCC);
    EXPECT_TRUE(band.Has(records::BandFlag::PenPattern));

    UnmapPenImage(drawing);
    test::WriteScratch("a.pen", Shipped("STANDARD.PEN").substr(0, 5000));
    const PenTable defaults = MapPenImage(drawing);
    EXPECT_FALSE(defaults.fromPenSet);
    EXPECT_TRUE(defaults.Has(PenMapping::AlternateFill));
    EXPECT_EQ(defaults.pens[20].colour, 0x003FFFu);
}

} // namespace
} // namespace graphics
