#include "archpack/archpack.h"
#include "platform/files.h"
#include "support/folders.h"
#include "support/full_disk.h"

#include <gmock/gmock.h>

#include <random>

namespace {

using namespace archpack;
using namespace std::string_literals;
using platform::ByteWriter;
using test::Scratch;
using test::Slurp;
using test::WriteScratch;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string SampleStream = "abca\xF0\xB0\xB1\xFF\xFF\xFE\0\0"s;
constexpr platform::FileTime SampleTime{126'000'000'001'234'567};

int Pack(const std::vector<std::string>& paths, std::uint32_t level = 10, const char* text = "")
{
    std::vector<const char*> list;
    for (const std::string& path : paths)
        list.push_back(path.c_str());
    list.push_back(nullptr);
    return compressFiles(list.data(), Scratch("job").c_str(), level, text, "Firm");
}

int Unpack(char* text1 = nullptr, char* text2 = nullptr)
{
    platform::RemoveTree(Scratch("out"));
    platform::CreateFolders(Scratch("out"));
    return decompressFiles(Scratch("job").c_str(), Scratch("out").c_str(), text1, text2);
}

std::vector<std::string> UnpackedNames()
{
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(Scratch("out")))
        names.push_back(file.path().filename());
    std::ranges::sort(names);
    return names;
}

/// Noise with repeats of every length and distance.
std::string Content(std::size_t size)
{
    std::mt19937 random(static_cast<unsigned>(size));
    std::string text;
    while (text.size() < size) {
        if (text.empty() || random() % 16 != 0) {
            text += static_cast<char>(random());
            continue;
        }
        const std::size_t back =
            1 + random() % std::min<std::size_t>(text.size(), 2 << random() % 14);
        text += text.substr(text.size() - back, random() % (2 << random() % 11));
    }
    return text.substr(0, size);
}

/// An archive of the older version, whose entries all hold the sample.
std::string OlderArchive(const std::vector<std::string>& names)
{
    constexpr std::uint32_t Data = 300;
    ByteWriter out;
    out.Put("YZA").U16(0).U32(std::uint32_t(names.size())).U32(256).U32(Data + 16);
    for (std::size_t i = 0; i < names.size(); ++i)
        out.U64(0xDEADBEEF).U64(SampleTime.ticks).U32(1).U32(10).U32(12).U32(Data);
    for (const std::string& name : names)
        out.Put(name).Put("\n");
    return std::string(platform::AsText(out.Seek(Data).Put(SampleStream).ZeroEnded("YZA").View()));
}

TEST(Archive, HasTheStoredLayout)
{
    const std::string path = WriteScratch("a.txt", "abcabcabcX");
    platform::SetModifiedTime(path, *platform::FromFileTime(SampleTime));
    ASSERT_EQ(Pack({path}, 20, std::string(100, 'n').c_str()), 0);

    ByteWriter expected;
    expected.Put("YZA").U16(0).U32(1).U32(257).U32(235).Fill(80, 'n').U8(0).Put("Firm").Seek(189);
    expected.U64(SampleTime.ticks).U32(0x20).U32(10).U32(12).U32(219);
    expected.Put("a.txt\n").Put(SampleStream).ZeroEnded("YZA");
    EXPECT_EQ(Slurp(Scratch("job.yza")), platform::AsText(expected.View()));

    EXPECT_EQ(AddArchiveExtension("job.YZA"), "job.YZA");
    EXPECT_EQ(AddArchiveExtension(".yza"), ".yza.yza");
}

TEST(Archive, StoredTextsTooLongForTheirFieldsAreNotGiven)
{
    ASSERT_EQ(Pack({WriteScratch("a.txt", "abcabcabcX")}, 10, std::string(100, 'n').c_str()), 0);
    // The first text's field of 81 bytes is filled to its end: it no longer ends in it.
    ByteWriter damaged(platform::ToBytes(Slurp(Scratch("job.yza"))));
    WriteScratch("job.yza", platform::AsText(damaged.Seek(17 + 80).U8('n').View()));

    char sender[TextFieldSize] = "mine";
    char company[TextFieldSize] = "ours";
    const ArchiveEntry* entry = decompressInfo(Scratch("job").c_str(), sender, company);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "a.txt");
    EXPECT_EQ(sender + "/"s + company, "mine/ours");
    decompressInfoEnd();

    EXPECT_EQ(Unpack(sender, company), Unpacked);
    EXPECT_EQ(sender + "/"s + company, "/");
    EXPECT_EQ(Slurp(Scratch("out/a.txt")), "abcabcabcX");
}

TEST(Archive, FilesComeBackWithTheirTimes)
{
    for (const std::size_t size : {0, 63'983, 63'984, 63'985, 3'000'000}) {
        platform::SetModifiedTime(WriteScratch("in/" + std::to_string(size), Content(size)),
                                  *platform::FromFileTime(SampleTime));
    }
    for (const std::uint32_t level : {0, 1, 10}) {
        ASSERT_EQ(compressDir(Scratch("in").c_str(), Scratch("job").c_str(), level, "Jörg", "F"),
                  0);
        char sender[TextFieldSize], company[TextFieldSize];
        ASSERT_EQ(Unpack(sender, company), Unpacked);
        EXPECT_EQ(sender + "/"s + company, "Jörg/F");
        for (const platform::FileInfo& file : platform::ListFolder(Scratch("in"))) {
            const std::string copy = Scratch("out/" + file.name);
            EXPECT_TRUE(Slurp(copy) == Slurp(file.path)) << file.name;
            EXPECT_EQ(platform::GetFileInfo(copy)->modified, file.modified);
        }
    }

    std::vector<std::string> listed;
    for (auto* entry = decompressInfo(Scratch("job").c_str(), nullptr, nullptr); entry;
         entry = entry->next)
        listed.push_back(entry->name);
    EXPECT_THAT(listed, ElementsAre("63985", "63984", "63983", "3000000", "0"));
    EXPECT_FALSE(decompressInfoEnd());
}

TEST(Archive, EachFileThatWouldNotArriveIsAFailure)
{
    const std::string first = WriteScratch("a/plan", "first");
    EXPECT_EQ(Pack({Scratch("missing"), first, first, WriteScratch("b/PLAN", "second"),
                    WriteScratch("x:y", "."), WriteScratch("x\\z", "."), WriteScratch("x\nw", "."),
                    Scratch("a"), WriteScratch("last", ".")}),
              6);
    EXPECT_EQ(Unpack(), Unpacked);
    EXPECT_THAT(UnpackedNames(), ElementsAre("last", "plan"));
    EXPECT_EQ(Slurp(Scratch("out/plan")), "first");

    EXPECT_EQ(compressDir(Scratch("a").c_str(), Scratch("none/job").c_str(), 1, "", ""),
              ArchiveNotCreated);
    EXPECT_NE(compressDir(Scratch("none").c_str(), Scratch("job").c_str(), 1, "", ""), 0);
}

TEST(Archive, AStoppedArchiveIsReadableButItsCutFileIsAFailure)
{
    static std::vector<std::string> lines;
    static std::vector<std::array<std::uint32_t, 4>> reports;
    const TextCallback text = [](const char* line) { lines.emplace_back(line); };
    const ProgressCallback progress = [](const ArchiveEntry* entry, std::uint32_t done,
                                         std::uint32_t size, std::uint32_t allDone,
                                         std::uint32_t allSize, std::uint32_t, std::uint32_t) {
        reports.push_back({done, size, allDone, allSize});
        return int{entry->name != "b"};
    };
    setDisplayFunction(reinterpret_cast<void*>(text), TextCallbackType);
    setDisplayFunction(reinterpret_cast<void*>(progress), ProgressCallbackType);

    const std::string a = WriteScratch("a", "12345"), b = WriteScratch("b", Content(100'000));
    EXPECT_EQ(Pack({a, b, WriteScratch("c", "1")}), 1);
    EXPECT_THAT(reports, ElementsAre(ElementsAre(5, 5, 5, 100'006),
                                     ElementsAre(63'984, 100'000, 63'989, 100'006)));
    EXPECT_EQ(Unpack(), UnpackingFailed);
    EXPECT_THAT(UnpackedNames(), ElementsAre("a"));
    EXPECT_THAT(lines, ElementsAre("Compressing:   " + a + "\n", "Compressing:   " + b + "\n",
                                   "Decompressing: a\n", "Decompressing: b\n"));

    setDisplayFunction(nullptr, TextCallbackType);
    setDisplayFunction(nullptr, ProgressCallbackType);
}

TEST(Archive, AFullDiskIsAFailureAndLeavesTheOldArchive)
{
    const std::string path = WriteScratch("plan", Content(300'000));
    ASSERT_EQ(Pack({path}), 0);
    const std::string old = Slurp(Scratch("job.yza"));
    int packed = 0, unpacked = 0;
    {
        const test::FullDisk full(4096);
        packed = Pack({path}, 1);
        unpacked = Unpack();
    }
    EXPECT_EQ(packed, 1);
    EXPECT_EQ(unpacked, UnpackingFailed);
    EXPECT_TRUE(Slurp(Scratch("job.yza")) == old);
    EXPECT_THAT(UnpackedNames(), IsEmpty());
}

TEST(Archive, TheOlderVersionIsReadAndPathsInItAreSkipped)
{
    WriteScratch("job.yza", OlderArchive({"..\\x", "../x", "c:x", "..", "Gr\xFCn"}));
    char text[TextFieldSize] = "old";
    EXPECT_EQ(Unpack(text), Unpacked);
    EXPECT_STREQ(text, "");
    EXPECT_THAT(UnpackedNames(), ElementsAre("Grün"));
    EXPECT_EQ(Slurp(Scratch("out/Grün")), "abcabcabcX");
    EXPECT_FALSE(platform::FileExists(Scratch("x")));

    // A time that no file can be given, such as 1601, leaves the file its own.
    ByteWriter timeless(platform::ToBytes(OlderArchive({"plan"})));
    WriteScratch("job.yza", platform::AsText(timeless.Seek(25).U64(0).View()));
    EXPECT_EQ(Unpack(), Unpacked);
    EXPECT_EQ(Slurp(Scratch("out/plan")), "abcabcabcX");
}

TEST(Archive, DamageIsReportedAndLeavesNoFile)
{
    const std::string whole = OlderArchive({"a"});
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        ByteWriter out(platform::ToBytes(whole));
        return std::string(platform::AsText(out.Seek(at).U32(value).View()));
    };
    const struct {
        const char* what;
        std::string file;
        int result;
    } cases[] = {
        {"too short", whole.substr(0, 212), ArchiveNotOpened},
        {"magic", patched(1, 0), ArchiveNotOpened},
        {"trailer", patched(312, 1), UnpackingFailed},
        {"archive size", patched(13, 317), UnpackingFailed},
        {"count", patched(5, 0x08000001), UnpackingFailed},
        {"smaller size", patched(37, 9), UnpackingFailed},
        {"larger size", patched(37, 11), UnpackingFailed},
        {"packed size", patched(41, 6), UnpackingFailed},
        {"offset", patched(45, 0xFFFFFFFC), UnpackingFailed},
        {"name without end", patched(49, 'a'), UnpackingFailed},
        {"empty name", patched(49, '\n'), UnpackingFailed},
        {"stream", patched(300, 0xF0F0F0F0), UnpackingFailed},
    };
    for (const auto& [what, file, result] : cases) {
        WriteScratch("job.yza", file);
        EXPECT_EQ(Unpack(), result) << what;
        EXPECT_THAT(UnpackedNames(), IsEmpty()) << what;
    }
}

} // namespace
