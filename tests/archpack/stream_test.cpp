#include "archpack/archpack.h"
#include "archpack/stream_codes.h"
#include "platform/file.h"
#include "support/folders.h"

#include <gmock/gmock.h>

namespace {

using namespace std::string_literals;

std::string Pack(std::string_view content, std::uint32_t level = 20)
{
    platform::File output(test::Scratch("stream"), platform::OpenMode::CreateAlways);
    const auto size =
        compressOneToHandle(test::WriteScratch("in", content).c_str(), &output, level);
    EXPECT_EQ(size, output.Size());
    return test::Slurp(output.Path());
}

std::vector<std::string> blocks;

std::int64_t Unpack(std::string_view stream)
{
    blocks.clear();
    const platform::Bytes exact = platform::ToBytes(stream);
    return decompressBuffer(exact.data(), exact.size(),
                            [](const std::uint8_t* bytes, std::uint32_t count, int last) {
                                EXPECT_EQ(last, count < archpack::BlockSize);
                                blocks.emplace_back(bytes, bytes + count);
                                return 1;
                            });
}

std::string Repeat(std::string_view piece, int count)
{
    std::string text;
    while (count-- > 0)
        text += piece;
    return text;
}

/// The stream of these tokens, written as ones and zeros with blanks between the fields.
std::string Stream(std::string bits)
{
    std::erase(bits, ' ');
    bits.append(24, '1');
    bits.resize(bits.size() / 16 * 16 + 32, '0');
    std::string bytes;
    for (std::size_t at = 0; at < bits.size(); at += 8)
        bytes += static_cast<char>(std::stoi(bits.substr(at, 8), nullptr, 2));
    return bytes;
}

TEST(Stream, HasTheBytesOfStoredArchives)
{
    EXPECT_EQ(Pack(""), "\xFF\xFF\xFF\0\0\0"s);
    EXPECT_EQ(Pack("abcabcabcX"), "abca\xF0\xB0\xB1\xFF\xFF\xFE\0\0"s);
    EXPECT_EQ(Pack("\xC1"), Stream("10 1000001"));

    const std::string a = "01100001";
    const std::string longest = "111111111 0 111111110";
    EXPECT_EQ(Pack(std::string(5000, 'a')),
              Stream(a + a + "1111 000000" + longest + Repeat("110 0001010111110" + longest, 3) +
                     Repeat(a, 906)));
}

TEST(Stream, TheLevelLimitsHowManyEarlierPlacesAreTried)
{
    const std::string text = "-abcdeXabYabcdeZ";
    EXPECT_EQ(Pack(text + text, 0), Pack(text + text, 1));
    EXPECT_NE(Pack(text, 1), Pack(text, 2));
    EXPECT_EQ(Pack(text, 2), Pack(text, 1000));
}

TEST(Stream, TheDecoderSaysWhereItEnds)
{
    // Each further high byte moves the end code by one bit within its word.
    std::string content;
    for (int high = 0; high <= 16; ++high, content += static_cast<char>(0x80 + high)) {
        const std::string stream = Pack(content);
        EXPECT_EQ(Unpack(stream), std::ssize(stream));
        EXPECT_EQ(Unpack(stream + "more bytes"), std::ssize(stream));
        EXPECT_THAT(blocks, testing::ElementsAre(content));
    }
    const std::string block(archpack::BlockSize, 'x');
    Unpack(Pack(block));
    EXPECT_THAT(blocks, testing::ElementsAre(block, ""));
}

TEST(Stream, TheDecoderTakesEveryCodeButNoDamage)
{
    const std::string longestMatch = "111111111 0 111111111";
    const std::string filler = "00000001" + Repeat("1111 000000" + longestMatch, 9);
    EXPECT_GT(Unpack(Stream(filler + "110 1111111111111" + longestMatch)), 0);
    EXPECT_THAT(blocks, testing::ElementsAre(std::string(1 + 10 * 1024, '\1')));

    EXPECT_EQ(Unpack(Stream("00000001 1111 000001 0")), -1) << "before the block";
    EXPECT_EQ(Unpack(Stream(Repeat(filler, 7))), -1) << "past the block";
    EXPECT_EQ(Unpack("no end code."), -1);
    EXPECT_EQ(Unpack(""), -1);
}

} // namespace
