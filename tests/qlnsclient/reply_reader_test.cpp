#include "qlnsclient/errors.h"
#include "qlnsclient/file_transfer.h"
#include "qlnsclient/gzip_reader.h"
#include "qlnsclient/messages.h"
#include "qlnsclient/reply_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

using qlnsclient::MemorySource;
using qlnsclient::QlnsReplyReader;

namespace {

platform::Bytes Int(std::int32_t value)
{
    platform::ByteWriter w;
    w.U8(0).I32(value);
    return w.Release();
}

platform::Bytes Text(std::string_view text)
{
    platform::ByteWriter w;
    w.U8(0).I32(static_cast<std::int32_t>(text.size())).U8(0).Put(text);
    return w.Release();
}

platform::Bytes Join(std::initializer_list<platform::Bytes> parts)
{
    platform::Bytes out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

platform::Bytes Record(std::int32_t code, std::string_view description, bool last)
{
    return Join({Int(9), Int(code), Text("Server"), Text(description), Text("help.hlp"), Int(17),
                 Int(last ? 1 : 0)});
}

/// The code of the first entry of the failure that `read` throws, or 0.
std::int32_t FailureOf(const platform::Bytes& reply,
                       const std::function<void(QlnsReplyReader&)>& read)
{
    MemorySource source(reply);
    QlnsReplyReader reader(&source);
    try {
        read(reader);
    } catch (const qlnsclient::cmnlib::exception& failure) {
        return failure.Entry(0).code;
    }
    return 0;
}

TEST(ReplyReader, ReadsFieldsAndTheirTexts)
{
    const platform::Bytes reply = Join({Text(""), Text("caf\xE9"), Int(-5), Int(0)});
    MemorySource source(reply);
    QlnsReplyReader reader(&source);
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.ReadString(), "café"); // the code page's byte comes back as UTF-8
    EXPECT_EQ(reader.ReadInt32(), -5);
    EXPECT_EQ(reader.ReadInt32(), 0);
}

TEST(ReplyReader, ErrorBlocksBecomeEntriesInOrder)
{
    const platform::Bytes reply = Join({{1},
                                        platform::ToBytes(std::string("Error")),
                                        Record(11, "first\r\nline", false),
                                        {1, 2, 3, 4, 5, 6},
                                        Record(22, "second", true)});
    MemorySource source(reply);
    QlnsReplyReader reader(&source);
    try {
        static_cast<void>(reader.ReadInt32());
        FAIL();
    } catch (const qlnsclient::cmnlib::exception& failure) {
        ASSERT_EQ(failure.Count(), 2u);
        EXPECT_EQ(failure.Entry(0),
                  (qlnsclient::QlnsErrorEntry{11, "Server", "first line", "help.hlp", 17, 9}));
        EXPECT_EQ(failure.Entry(1).code, 22);
    }
}

TEST(ReplyReader, RefusesWhatCannotBeRight)
{
    using namespace qlnsclient;
    const auto readString = [](QlnsReplyReader& r) { static_cast<void>(r.ReadString()); };
    const auto readInt = [](QlnsReplyReader& r) { static_cast<void>(r.ReadInt32()); };
    platform::ByteWriter negative;
    negative.U8(0).I32(-1).U8(0);
    platform::ByteWriter huge; // announces 60 MB and sends three bytes
    huge.U8(0).I32(60'000'000).U8(0).Put("abc");
    const struct {
        const char* what;
        platform::Bytes reply;
        std::function<void(QlnsReplyReader&)> read;
        std::uint32_t failure;
    } cases[] = {
        {"negative length", negative.Release(), readString, msg::InvalidData},
        {"announced but not sent", huge.Release(), readString, msg::ReadFailed},
        {"cut int", {0, 1, 2}, readInt, msg::ReadFailed},
        {"wrong marker", Join({{1}, platform::ToBytes(std::string("Fault"))}), readInt,
         msg::CannotCommunicate},
        {"nested block", Join({{1}, platform::ToBytes(std::string("Error")), {1}}), readInt,
         msg::CannotCommunicate},
        {"zero chunk size with data", Join({Int(10), Int(0)}),
         [](QlnsReplyReader& r) {
             const auto size = r.ReadInt32();
             const auto chunk = r.ReadInt32();
             ReceiveFileData(r, chunk, size, [](platform::ByteView) {}, {});
         },
         msg::InvalidData},
        {"wrong checksum", Join({{'a', 'b', 0, 0, 0, 0}}),
         [](QlnsReplyReader& r) { ReceiveFileData(r, 8, 2, [](platform::ByteView) {}, {}); },
         msg::CrcFailed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf(c.reply, c.read), static_cast<std::int32_t>(c.failure)) << c.what;
}

/// The reply in a gzip frame, with a file name in its header when one is given.
platform::Bytes Gzipped(const platform::Bytes& plain, const char* name)
{
    uLongf room = compressBound(plain.size()) + 64;
    platform::Bytes packed(room);
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    gz_header header{};
    std::string nameText = name ? name : "";
    header.name = name ? reinterpret_cast<Bytef*>(nameText.data()) : Z_NULL;
    deflateSetHeader(&z, &header);
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(room);
    deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    return packed;
}

TEST(ReplyReader, AGzipReplyEndsOnlyWithItsTrailer)
{
    const platform::Bytes plain = Join({Text("inflated"), Int(0)});
    // A header longer than the plain ten bytes is read as zlib reads it.
    for (const char* name : {static_cast<const char*>(nullptr), "reply.bin"}) {
        const platform::Bytes packed = Gzipped(plain, name);
        for (const std::size_t cut : {std::size_t{0}, std::size_t{4}}) {
            SCOPED_TRACE(testing::Message() << (name ? name : "no name") << ", cut " << cut);
            const platform::Bytes body(packed.begin(), packed.end() - static_cast<long>(cut));
            MemorySource source(body);
            qlnsclient::QlnsGzipReader gzip(source);
            QlnsReplyReader reader(&gzip);
            try {
                EXPECT_EQ(reader.ReadString(), "inflated");
                EXPECT_EQ(reader.ReadInt32(), 0);
                gzip.Finish();
                EXPECT_EQ(cut, 0u);
            } catch (const qlnsclient::cmnlib::exception&) {
                EXPECT_NE(cut, 0u);
            }
        }
    }
}

} // namespace
