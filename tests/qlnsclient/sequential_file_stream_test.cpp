#include "support/folders.h"

#include "basekit/error_interfaces.h"
#include "platform/error_info.h"
#include "platform/file.h"
#include "platform/win32_codes.h"
#include "qlnsclient/sequential_file_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace platform::results;
using namespace qlnsclient::file_api;
using platform::HRESULT;
using platform::Ptr;
using platform::Variant;

namespace {

constexpr std::int32_t ReadWrite = static_cast<std::int32_t>(GenericRead | GenericWrite);
constexpr std::int32_t ReadOnly = static_cast<std::int32_t>(GenericRead);

struct Failure {
    HRESULT code = S_OK;
    std::string source;
    std::string description;
};

/// The error that the last member left for this thread.
Failure ThreadError()
{
    Failure out;
    const auto info = platform::TakeErrorInfo().As<basekit::IErrorInfoEx>();
    if (!info)
        return out;
    info->GetError(&out.code);
    info->GetSource(&out.source);
    info->GetDescription(&out.description);
    return out;
}

class SequentialFileStreamTest : public testing::Test {
protected:
    Ptr<qlnsclient::SequentialFileStream> stream =
        platform::MakeObject<qlnsclient::SequentialFileStream>();
};

TEST_F(SequentialFileStreamTest, ReadsWhatWasWrittenAndShrinksTheLastArray)
{
    const std::string path = test::Scratch("data.bin").string();
    ASSERT_EQ(stream->Create(path, ReadWrite, 0, CreateNew, 0), S_OK);
    platform::Bytes bytes(140);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_EQ(stream->WriteBinary(Variant(bytes)), S_OK);
    ASSERT_EQ(stream->Close(), S_OK);
    EXPECT_EQ(test::Slurp(path), std::string(bytes.begin(), bytes.end()));

    ASSERT_EQ(stream->Create(path, ReadOnly, ShareRead, OpenExisting, 0), S_OK);
    Variant first, second, third;
    ASSERT_EQ(stream->ReadBinary(100, &first), S_OK);
    ASSERT_EQ(stream->ReadBinary(100, &second), S_OK); // 40 bytes before the end
    ASSERT_EQ(stream->ReadBinary(100, &third), S_OK);
    EXPECT_EQ(*first.GetIf<Variant::ByteArray>(),
              platform::Bytes(bytes.begin(), bytes.begin() + 100));
    EXPECT_EQ(*second.GetIf<Variant::ByteArray>(),
              platform::Bytes(bytes.begin() + 100, bytes.end()));
    ASSERT_NE(third.GetIf<Variant::ByteArray>(), nullptr);
    EXPECT_TRUE(third.GetIf<Variant::ByteArray>()->empty());

    // A count far beyond the file gives what is there.
    ASSERT_EQ(stream->Close(), S_OK);
    ASSERT_EQ(stream->Create(path, ReadOnly, ShareRead, OpenExisting, 0), S_OK);
    ASSERT_EQ(stream->ReadBinary(0x7FFFFFFF, &first), S_OK);
    EXPECT_EQ(*first.GetIf<Variant::ByteArray>(), bytes);
}

TEST_F(SequentialFileStreamTest, DispositionsFollowTheFileApi)
{
    const std::string path = test::WriteScratch("old.txt", "old content").string();
    const platform::Bytes one{'x'};

    // CREATE_NEW refuses an existing file; OPEN_EXISTING a missing one.
    EXPECT_EQ(stream->Create(path, ReadWrite, 0, CreateNew, 0),
              platform::HResultFromWin32(platform::win32::FileExists));
    const Failure exists = ThreadError();
    EXPECT_EQ(exists.source, "WIN32");
    EXPECT_FALSE(exists.description.empty());
    EXPECT_EQ(stream->Create(test::Scratch("missing").string(), ReadOnly, 0, OpenExisting, 0),
              platform::HResultFromWin32(platform::win32::FileNotFound));

    // OPEN_ALWAYS keeps the content, TRUNCATE_EXISTING and CREATE_ALWAYS empty it.
    ASSERT_EQ(stream->Create(path, ReadWrite, 0, OpenAlways, 0), S_OK);
    ASSERT_EQ(stream->WriteBinary(Variant(one)), S_OK);
    ASSERT_EQ(stream->Close(), S_OK);
    EXPECT_EQ(test::Slurp(path), "xld content");
    ASSERT_EQ(stream->Create(path, ReadWrite, 0, TruncateExisting, 0), S_OK);
    ASSERT_EQ(stream->Close(), S_OK);
    EXPECT_EQ(test::Slurp(path), "");
    test::WriteScratch("old.txt", "old content");
    ASSERT_EQ(stream->Create(path, ReadWrite, 0, CreateAlways, 0), S_OK);
    ASSERT_EQ(stream->WriteBinary(Variant(one)), S_OK);
    ASSERT_EQ(stream->Close(), S_OK);
    EXPECT_EQ(test::Slurp(path), "x");

    EXPECT_EQ(stream->Create(path, ReadWrite, 0, 0, 0),
              platform::HResultFromWin32(platform::win32::InvalidParameter));

    // Emptying a file needs the right to write it; the failure leaves the file held before, here
    // read to its end already.
    ASSERT_EQ(stream->Create(path, ReadOnly, ShareRead, OpenExisting, 0), S_OK);
    Variant bytes;
    ASSERT_EQ(stream->ReadBinary(10, &bytes), S_OK);
    EXPECT_EQ(*bytes.GetIf<Variant::ByteArray>(), one);
    EXPECT_TRUE(platform::Failed(stream->Create(path, ReadOnly, ShareRead, TruncateExisting, 0)));
    ASSERT_EQ(stream->ReadBinary(10, &bytes), S_OK);
    EXPECT_TRUE(bytes.GetIf<Variant::ByteArray>()->empty());
    EXPECT_EQ(test::Slurp(path), "x");
}

TEST_F(SequentialFileStreamTest, MisuseIsAFailureWithItsRecord)
{
    // Before any file is open, each member reports the invalid handle.
    const HRESULT invalidHandle = platform::HResultFromWin32(platform::win32::InvalidHandle);
    Variant bytes;
    EXPECT_EQ(stream->ReadBinary(10, &bytes), invalidHandle);
    EXPECT_EQ(ThreadError().code, invalidHandle);
    EXPECT_EQ(stream->WriteBinary(Variant(platform::Bytes{1, 2})), invalidHandle);
    EXPECT_EQ(stream->Close(), invalidHandle);

    // Only an array of bytes can be written; reading from a file opened for reading only writes
    // nothing.
    const std::string path = test::WriteScratch("some.txt", "abc").string();
    ASSERT_EQ(stream->Create(path, ReadOnly, ShareRead, OpenExisting, 0), S_OK);
    EXPECT_EQ(stream->WriteBinary(Variant("abc")), E_INVALIDARG);
    EXPECT_EQ(stream->WriteBinary(Variant(std::int32_t{5})), E_INVALIDARG);
    EXPECT_EQ(stream->WriteBinary(Variant(Variant::Array{Variant(1), Variant("x")})),
              E_INVALIDARG); // values, not bytes
    EXPECT_TRUE(platform::Failed(stream->WriteBinary(Variant(platform::Bytes{1}))));
    EXPECT_EQ(ThreadError().source, "WIN32");
    EXPECT_EQ(stream->ReadBinary(-1, &bytes), E_INVALIDARG);
    EXPECT_EQ(test::Slurp(path), "abc");
}

TEST_F(SequentialFileStreamTest, AFileHeldWithoutSharingIsWaitedFor)
{
    const std::string path = test::WriteScratch("held.txt", "held").string();
    auto holder =
        std::make_optional<platform::File>(path, platform::OpenMode::Update, platform::Share::None);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        holder.reset();
    });
    EXPECT_EQ(stream->Create(path, ReadWrite, 0, OpenExisting, 0), S_OK);
    release.join();
    Variant bytes;
    ASSERT_EQ(stream->ReadBinary(10, &bytes), S_OK);
    EXPECT_EQ(*bytes.GetIf<Variant::ByteArray>(), (platform::Bytes{'h', 'e', 'l', 'd'}));
}

TEST_F(SequentialFileStreamTest, AFileHeldLongerThanTenSecondsIsASharingViolation)
{
    const std::string path = test::WriteScratch("held.txt", "held").string();
    const platform::File holder(path, platform::OpenMode::Update, platform::Share::None);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(stream->Create(path, ReadOnly, ShareRead, OpenExisting, 0),
              platform::HResultFromWin32(platform::win32::SharingViolation));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(ThreadError().source, "WIN32");
}

TEST_F(SequentialFileStreamTest, TakesADescriptorAndLeavesTheCallersOwn)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(stream->SetHandle(static_cast<std::uint32_t>(ends[1])), S_OK);
    ::close(ends[1]); // the stream writes through its own copy
    std::uint32_t written = 0;
    ASSERT_EQ(stream->Write("pipe", 4, &written), S_OK);
    EXPECT_EQ(written, 4u);
    ASSERT_EQ(stream->Close(), S_OK);
    char buffer[8] = {};
    EXPECT_EQ(::read(ends[0], buffer, sizeof buffer), 4); // then the end of the pipe
    EXPECT_EQ(::read(ends[0], buffer, sizeof buffer), 0);
    ::close(ends[0]);

    EXPECT_EQ(stream->SetHandle(0xFFFFFFFF),
              platform::HResultFromWin32(platform::win32::InvalidHandle));
}

TEST_F(SequentialFileStreamTest, AnswersForErrorsOfItsOwnInterface)
{
    EXPECT_EQ(stream->InterfaceSupportsErrorInfo(qlnsclient::IQLNSSequentialFileStream::Iid), S_OK);
    EXPECT_EQ(stream->InterfaceSupportsErrorInfo(qlnsclient::ISequentialStream::Iid), S_FALSE);
    EXPECT_TRUE(stream.As<qlnsclient::ISequentialStream>());
}

} // namespace
