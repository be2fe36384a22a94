#include "platform/error.h"
#include "platform/files.h"
#include "platform/secrets.h"
#include "platform/split_archive.h"
#include "platform/zip_archive.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace test;

std::string Noise(std::size_t size)
{
    Bytes bytes(size);
    FillRandom(bytes);
    return std::string(AsText(bytes));
}

/// Has Python write `in.zip`, uncompressed, from a list of (name, content) pairs.
ZipDirectory ForeignArchive(const std::string& entries)
{
    WriteScratch("make.py", "import zipfile\nwith zipfile.ZipFile('in.zip', 'w') as z:\n"
                            "  for name, content in " +
                                entries + ": z.writestr(name, content)\n");
    Shell("python3 make.py");
    return ALReadDir(Scratch("in.zip"));
}

TEST(Zip, AnotherToolUnpacksWhatWePack)
{
    const std::string plan = WriteScratch("jobs/a,b|ü.plt", std::string(100'000, 'x'));
    const std::string empty = WriteScratch("other/empty.job", "");
    ProgressState last;
    CallbackProgress progress([&](const ProgressState& state) {
        EXPECT_GE(state.totalDone, last.totalDone);
        last = state;
        return true;
    });
    ALCreate(Scratch("job.zip"), {plan, empty, plan}, &progress);
    EXPECT_EQ(last.totalDone, 100'000u);

    Shell("python3 -X utf8 -m zipfile -e job.zip out");
    EXPECT_EQ(Slurp(Scratch("out/a,b|ü.plt")), Slurp(plan));
    EXPECT_EQ(Slurp(Scratch("out/empty.job")), "");

    const auto entries = ALReadDir(Scratch("JOB.ZIP"), "*.PLT").entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].size, 100'000u);
    EXPECT_LT(entries[0].packedSize, 1000u);
}

TEST(Zip, AFailedOrCancelledPackingLeavesTheOldArchive)
{
    const std::string archive = WriteScratch("job.zip", "old");
    const std::string plan = WriteScratch("a/plan.plt", Noise(300'000));
    CallbackProgress stopper([](const ProgressState& state) { return state.totalDone == 0; });
    EXPECT_THROW(ALCreate(archive, {plan}, &stopper), Cancelled);
    EXPECT_THROW(ALCreate(archive, {plan, Scratch("missing")}), Error);
    EXPECT_THROW(ALCreate(archive, {plan, WriteScratch("b/PLAN.PLT", "other")}), Error);
    EXPECT_EQ(Slurp(archive), "old");
}

TEST(Zip, UnpacksAnotherToolsArchiveUnlessCancelled)
{
    const ZipDirectory directory =
        ForeignArchive("[('sub/', ''), ('sub/a.plt', 'IN;'), ('b', '')]");
    CallbackProgress stopper([](const ProgressState& state) { return state.totalDone == 0; });
    EXPECT_THROW(ALExtract(directory, Scratch("out"), &stopper), Cancelled);
    EXPECT_FALSE(fs::exists(Scratch("out/sub/a.plt")));

    EXPECT_THAT(ALExtract(directory, Scratch("out")),
                testing::ElementsAre(Scratch("out/sub/a.plt").string(), Scratch("out/b").string()));
    EXPECT_EQ(Slurp(Scratch("out/sub/a.plt")), "IN;");
}

TEST(Zip, RefusesHostileAndDamagedArchives)
{
    for (const std::string name : {"../escaped", "..\\\\escaped", "/tmp/escaped", "GOOD"}) {
        const ZipDirectory directory = ForeignArchive("[('good', 'x'), ('" + name + "', 'y')]");
        EXPECT_THROW(ALExtract(directory, Scratch("out")), FormatError) << name;
        EXPECT_FALSE(fs::exists(Scratch("out"))) << name;
    }

    const ZipDirectory directory = ForeignArchive("[('a', 'drawing')]");
    std::string bytes = Slurp(Scratch("in.zip"));
    bytes[bytes.find("drawing")] = 'D';
    WriteScratch("in.zip", bytes);
    EXPECT_THROW(ALExtract(directory, Scratch("out")), FormatError);
    EXPECT_FALSE(fs::exists(Scratch("out/a")));
    EXPECT_THROW(ALReadDir(WriteScratch("cut.zip", bytes.substr(0, 50))), FormatError);
}

TEST(SplitArchive, JoinsOnlyACompleteAndSoundSet)
{
    const std::string archive = WriteScratch("job.zip", Noise(2000));
    const auto parts = SplitArchive(archive, Scratch("a"), nullptr, 1000);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(fs::file_size(parts[0]), 1000u);
    EXPECT_EQ(Slurp(JoinArchive(parts[0], Scratch("joined"))), Slurp(archive));

    std::string damaged = Slurp(parts[1]);
    damaged.back() ^= 1;
    const std::string foreign =
        Slurp(SplitArchive(WriteScratch("b/job.zip", Noise(2000)), Scratch("b"), nullptr, 1000)[1]);
    for (const std::string& wrong : {damaged, foreign, Slurp(parts[2]), std::string()}) {
        ReplaceFile(parts[1], wrong);
        EXPECT_THROW(JoinArchive(parts[0], Scratch("out")), FormatError);
    }
    RemoveFile(parts[1]);
    EXPECT_THROW(JoinArchive(parts[0], Scratch("out")), SystemError);
    EXPECT_TRUE(fs::is_empty(Scratch("out")));

    // A split that stops leaves no part behind.
    int reports = 0;
    CallbackProgress stopAtSecond([&](const ProgressState&) { return ++reports < 2; });
    EXPECT_THROW(SplitArchive(archive, Scratch("c"), &stopAtSecond, 1000), Cancelled);
    EXPECT_EQ(Shell("find '" + Scratch("c").string() + "' -type f | wc -l"), "0\n");
}

} // namespace
} // namespace platform
