#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/win32_codes.h"
#include "qlnsclient/zip_writer.h"
#include "support/folders.h"
#include "support/shell.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <random>

using namespace platform::results;
using platform::HRESULT;
using qlnsclient::CreateZipArchive;
using qlnsclient::ZipSource;

namespace {

std::string Random(std::size_t size)
{
    std::mt19937 generator(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() % 7 + 'a'); // compressible, but not trivially
    return bytes;
}

std::string Incompressible(std::size_t size)
{
    std::mt19937 generator(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

std::string ScratchFile(const std::string& name, std::string_view content)
{
    return test::WriteScratch(name, content).string();
}

} // namespace

TEST(ZipWriter, ArchivePassesUnzipAndHoldsEveryEntryWithItsUnicodeName)
{
    const std::string big = Random(300000);
    const std::vector<ZipSource> sources = {
        {ScratchFile("in/a.plt", big), "jobs\\1"},
        {ScratchFile("in/empty.txt", ""), ""},
        {ScratchFile("in/Größe.xml", "<work-request/>"), "jobs/"},
    };
    const std::string archive = test::Scratch("out.zip").string();
    std::vector<int> overall;
    struct Zone {
        Zone() { Set("Asia/Tokyo"); }
        ~Zone() { Set(kept.c_str()); }
        static void Set(const char* zone)
        {
            *zone ? setenv("TZ", zone, 1) : unsetenv("TZ");
            tzset();
        }
        std::string kept = std::getenv("TZ") ? std::getenv("TZ") : "";
    } zone;
    ASSERT_EQ(CreateZipArchive(archive, sources,
                               [&](std::string_view, int, int percent) {
                                   overall.push_back(percent);
                                   return false;
                               }),
              S_OK);

    EXPECT_NE(test::Shell("unzip -t out.zip").find("No errors detected"), std::string::npos);
    // The tools show the narrow name in their own code page, so only the ASCII names are
    // compared here; the UTF-16 field below carries the exact one.
    const std::string names = test::Shell("zipinfo -1 out.zip");
    EXPECT_EQ(names.substr(0, names.find("jobs/Gr")), "jobs/1/a.plt\nempty.txt\n");
    EXPECT_EQ(test::Shell("unzip -p out.zip jobs/1/a.plt"), big);
    const std::string details = test::Shell("zipinfo -v out.zip");
    // The empty file is stored; the others are deflated.
    EXPECT_NE(details.find("compression method:                             none (stored)"),
              std::string::npos);
    EXPECT_NE(details.find("compression method:                             deflated"),
              std::string::npos);

    // The time is the creation time in MS-DOS form, as the file system gives it: no zone is
    // applied, whatever the station's zone.
    const auto created = platform::ToUtc(platform::GetFileInfo(sources[0].path)->created);
    static constexpr std::array<const char*, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    EXPECT_NE(details.find(fmt::format("file last modified on (DOS date/time):          {} {} {} "
                                       "{:02}:{:02}:{:02}",
                                       created.year, months.at(created.month - 1), created.day,
                                       created.hour, created.minute, created.second / 2 * 2)),
              std::string::npos)
        << details;

    // Every entry carries extra field 0x0008 with its name in UTF-16LE, in both headers.
    const std::string bytes = test::Slurp(archive);
    std::u16string wide = u"jobs/Größe.xml";
    std::string field = std::string("\x08\x00", 2);
    field += static_cast<char>(2 * wide.size());
    field += '\0';
    for (const char16_t unit : wide) {
        field += static_cast<char>(unit & 0xFF);
        field += static_cast<char>(unit >> 8);
    }
    const std::size_t first = bytes.find(field);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(bytes.find(field, first + 1), std::string::npos);
    // The narrow name is in the single-byte code page, as the flags (no UTF-8) declare.
    const std::string narrow = "jobs/Gr\xF6\xDF"
                               "e.xml";
    const std::size_t named = bytes.find(narrow);
    ASSERT_NE(named, std::string::npos);
    EXPECT_NE(bytes.find(narrow, named + 1), std::string::npos);

    ASSERT_FALSE(overall.empty());
    EXPECT_TRUE(std::is_sorted(overall.begin(), overall.end()));
    EXPECT_EQ(overall.back(), 100);
}

TEST(ZipWriter, FailureReportsItsResultAndLeavesNoArchive)
{
    const std::string archive = test::Scratch("out.zip").string();
    const std::string a = ScratchFile("a.plt", Random(5000));
    const std::string b = ScratchFile("b.plt", Random(7000));
    const std::string c3 = ScratchFile("c.bin", Incompressible(3500));
    const HRESULT notFound = platform::HResultFromWin32(platform::win32::FileNotFound);
    const HRESULT tooLarge = platform::HResultFromWin32(platform::win32::FileTooLarge);
    struct Case {
        const char* what;
        std::vector<ZipSource> sources;
        qlnsclient::ZipLimits limits;
        int stopAt;
        HRESULT result;
        const char* failedEntry;
    };
    const std::vector<Case> cases = {
        {"a missing file, after an entry was written",
         {{a, ""}, {test::Scratch("missing.plt").string(), "x"}},
         {},
         -1,
         notFound,
         "x/missing.plt"},
        {"a stop at 50 %", {{a, ""}, {b, ""}}, {}, 50, E_ABORT, "b.plt"},
        {"a file beyond the size field",
         {{a, ""}, {b, ""}},
         {.bytes = 6000},
         -1,
         tooLarge,
         "b.plt"},
        {"an offset beyond its field",
         {{c3, ""}, {c3, "x"}, {c3, "y"}},
         {.bytes = 4000},
         -1,
         tooLarge,
         "y/c.bin"},
        {"more entries than the count field", {{a, ""}, {b, ""}}, {.entries = 1}, -1, tooLarge, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string failedEntry = "(none)";
        HRESULT told = S_OK;
        const HRESULT result = CreateZipArchive(
            archive, c.sources,
            [&](std::string_view entry, int filePercent, int overall) {
                if (filePercent < 0) {
                    failedEntry = entry;
                    told = filePercent;
                    return false;
                }
                return c.stopAt >= 0 && overall >= c.stopAt;
            },
            c.limits);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(told, c.result);
        EXPECT_EQ(failedEntry, c.failedEntry);
        EXPECT_FALSE(platform::FileExists(archive));
    }
}
