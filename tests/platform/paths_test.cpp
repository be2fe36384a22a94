#include "platform/files.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test::Scratch;
using test::WriteScratch;

TEST(Paths, FindsANameExactlyFirstAndThenInAnyCase)
{
    const std::string lower = WriteScratch("Jobs/plan.plt", "");
    const std::string upper = WriteScratch("Jobs/PLAN.PLT", "");
    const std::string root = Scratch();

    EXPECT_EQ(ResolvePath(root + "\\JOBS\\plan.plt"), lower);
    EXPECT_EQ(ResolvePath(root + "\\jobs\\PLAN.PLT"), upper);
    EXPECT_EQ(ResolvePath(root + "/jobs\\New\\File.txt"), root + "/Jobs/New/File.txt");
    EXPECT_TRUE(SamePath(root + "\\JOBS\\..\\jobs\\plan.plt", lower));
    EXPECT_FALSE(SamePath(lower, upper));

    // Unfinished files are named by the station itself: another case is another file.
    const std::string journal = WriteScratch("Jobs/.unfinished-plan.plt.undo", "");
    EXPECT_EQ(ResolvePath(root + "\\JOBS\\.unfinished-plan.plt.undo"), journal);
    EXPECT_EQ(ResolvePath(root + "\\JOBS\\.unfinished-PLAN.PLT.undo"),
              root + "/Jobs/.unfinished-PLAN.PLT.undo");
}

TEST(Paths, ANameThatIsNotUtf8IsFoundAgainAfterBeingStored)
{
    const std::string file = WriteScratch("Büro/Stra\xDF"
                                          "e.plt",
                                          "");
    Bytes field(1024);
    EncodePathField(file, field);

    EXPECT_EQ(DecodeField(field), Scratch("Büro/Straße.plt"));
    EXPECT_EQ(ResolvePath(DecodeField(field)), file);
}

TEST(Paths, DrivesAndSharesLieInTheStationAndCannotLeaveIt)
{
    CreateFolders("C:\\Juv");
    EXPECT_EQ(ResolvePath("c:/JUV\\a.juv"), StationFolder() + "/drives/c/Juv/a.juv");
    EXPECT_EQ(ResolvePath("C:\\..\\..\\secret.key"), StationFolder() + "/drives/c/secret.key");
    EXPECT_EQ(ResolvePath("\\\\plot\\in\\a"), StationFolder() + "/network/plot/in/a");
    EXPECT_TRUE(FolderExists("C:\\"));
    EXPECT_FALSE(FolderExists("D:\\"));
}

TEST(Paths, SafeJoinRefusesWhatWouldLeaveTheFolder)
{
    const std::string inside = WriteScratch("in/Sub/a.plt", "");
    WriteScratch("inner/b.plt", "");
    fs::create_directory_symlink(Scratch("inner"), Scratch("in/out"));
    fs::create_symlink(Scratch("missing"), Scratch("in/dangling"));
    fs::create_directory_symlink("Sub", Scratch("in/alias"));

    for (const std::string_view name :
         {"", ".", "..", "../x", "sub\\..\\..\\x", "/etc/passwd", "\\x", "C:x", "\\\\host\\x",
          "a\nb", "OUT/b.plt", "dangling"})
        EXPECT_EQ(SafeJoin(Scratch("in"), name), std::nullopt) << name;
    EXPECT_EQ(SafeJoin(Scratch("in"), std::string_view("a\0b", 3)), std::nullopt);
    EXPECT_EQ(SafeJoin(Scratch("in"), ".\\sub\\A.PLT"), inside);
    EXPECT_TRUE(SafeJoin(Scratch("in"), "alias/new..plt"));
}

TEST(Paths, NamePieces)
{
    const struct {
        const char *path, *folder, *stem, *extension;
    } cases[] = {{"C:\\JOBS\\A.B.PLT", "C:\\JOBS", "A.B", ".PLT"},
                 {"C:\\A", "C:\\", "A", ""},
                 {"C:A.x", "C:", "A", ".x"},
                 {"/a", "/", "a", ""},
                 {"/v1.2/readme", "/v1.2", "readme", ""},
                 {"folder/", "folder", "", ""},
                 {"", "", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(StemOf(c.path), c.stem) << c.path;
        EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
    }
    EXPECT_EQ(WithExtension("/v1.2/job", ".ini"), "/v1.2/job.ini");
    EXPECT_EQ(JoinPath("C:\\JUV", "a"), "C:\\JUV\\a");
    EXPECT_EQ(JoinPath("/tmp/", "\\a"), "/tmp/a");
}

TEST(Paths, Wildcards)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"A.PLT", "*.plt", true},  {"a.plt2", "*.plt", false}, {"README", "*.*", true},
        {"abcbcd", "a*bcd", true}, {"abcbc", "a*bcd", false},  {"Ä1.tif", "ä?.TIF", true},
        {"é.tif", "?.tif", true},  {"a", "", false},           {"band", "band*", true}};
    for (const auto& [name, pattern, matches] : cases)
        EXPECT_EQ(MatchesWildcard(name, pattern), matches) << name << " " << pattern;
}

} // namespace
} // namespace platform
