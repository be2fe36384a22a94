#include "platform/bytes.h"
#include "platform/error.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::literals;

TEST(Bytes, ReaderNeverPassesTheEnd)
{
    ByteReader reader(AsBytes("\x01\x02\x03\x04\x05"));
    EXPECT_EQ(reader.U16(), 0x0201);
    EXPECT_EQ(reader.ReadBigEndian<std::uint16_t>(), 0x0304);
    EXPECT_THROW(reader.U16(), FormatError);
    EXPECT_THROW(reader.Take(SIZE_MAX), FormatError);
    EXPECT_THROW(reader.ZeroEnded(), FormatError);
    EXPECT_EQ(reader.U8(), 5);
}

TEST(Bytes, FieldsCutTextOnACharacterButRefuseALongPath)
{
    EXPECT_EQ(AsText(ByteWriter().Field("ab€", 5).View()), "ab\0\0\0"sv);
    EXPECT_THROW(ByteWriter().PathField("/a/b/", 5), Error);
}

TEST(Bytes, AnUnchangedFieldKeepsItsEncodingAndWhatFollowsIt)
{
    const auto stored = ToBytes("caf\xE9\0junk"sv);
    const auto text = ByteReader(stored).Field(stored.size());
    EXPECT_EQ(text, "café");
    EXPECT_EQ(ByteWriter(stored).Field(text, stored.size()).Release(), stored);
}

} // namespace
} // namespace platform
