#include "imaging/vectorcode/exports.h"
#include "listing.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

Listing played;

std::string Play(const std::string& name, bool stopAtFirstLine = false)
{
    played = {};
    JuvStream* stream = nullptr;
    if (const int result = qq103(name.c_str(), &stream); result != 0)
        return fmt::format("error {}", result);
    stream->MoveToRoutine = [](int dx, int dy) { played.MoveBy(dx, dy); };
    stream->LineToRoutine = [](int dx, int dy) { return played.LineBy(dx, dy) ? 0 : 1; };
    if (stopAtFirstLine)
        stream->LineToRoutine = [](int, int) { return 1; };
    stream->ChangePenRoutine = [](std::uint16_t pen) { played.ChangePen(pen); };
    stream->PolygonRoutine = [](int count) { played.Polygon(count); };
    stream->PenColorRoutine = [](auto pen, auto color) { played.PenColor(pen, color); };
    stream->PenWidthRoutine = [](auto pen, auto width) { played.PenWidth(pen, width); };
    stream->PenEffectRoutine = [](auto pen, auto effect) { played.Add("effect", pen, effect); };
    EXPECT_EQ(qq104(stream), 0);
    EXPECT_EQ(qq105(stream), 0);
    return played.text;
}

TEST(VectorCodeExports, PlayWhatTheyWroteFromMemoryAndFromAFile)
{
    ASSERT_EQ(qq107(200, "out.juv", "in.plt", 5), 0);
    qq119(6);
    qq123(50);
    qq122(0x103, 2);
    qq118(2);
    qq117(3, 0xFF00FF);
    qq109(3);
    std::int32_t points[] = {-5 ^ (1 << 30), 1, 5, 1};
    qq102(2, points);
    EXPECT_EQ(points[0], -5);
    EXPECT_EQ(qq115(), 1);
    qq101(0, 7);
    const std::uint8_t* header = qq108();
    qq101(99, 99); // too late
    EXPECT_EQ(platform::ByteReader({header, 336}).U32(), 0b111'0010u);

    const std::string attributes = "width 256 6\neffect 0 32756\neffect 2 1009\neffect 0 3\n"
                                   "color 3 16711935\npen 3\npolygon 2\nmove -10 2\n";
    const std::string all = attributes + "line 20 0\nmove -10 -2\nline 0 14\n";
    EXPECT_EQ(Play("MEMORY"), all);
    EXPECT_EQ(Play("MEMORY", true), attributes);

    const platform::ByteView stream(JUVGetBuffer(), JUVGetFileSize());
    JUVResetMemoryFile(); // the buffer outlives its file
    EXPECT_EQ(Play("MEMORY"), "error 2");
    EXPECT_EQ(Play(test::WriteScratch("a.juv", platform::AsText(stream))), all);
    JUVAttachBuffer("MEMORY", stream.data(), std::uint32_t(stream.size()));
    EXPECT_EQ(Play("MEMORY"), all);
    EXPECT_EQ(Play("memory"), "error 2");

    char name[] = "?????";
    EXPECT_EQ(JUVGetFileName(name, 4), 6u);
    EXPECT_STREQ(name, "MEMO?");
}

TEST(VectorCodeExports, RefuseWhatCannotBeAStream)
{
    EXPECT_EQ(Play(test::WriteScratch("short.juv", "JUV\x01")), "error 3");
    EXPECT_EQ(qq107(0, "", "", 0), -1);
    EXPECT_EQ(qq108(), nullptr);
    EXPECT_EQ(JUVGetBuffer(), nullptr);
    EXPECT_EQ(qq104(nullptr), 1);
}

} // namespace
} // namespace imaging
