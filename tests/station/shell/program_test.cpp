#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/log.h"
#include "platform/message_window.h"
#include "platform/station.h"
#include "records/pen_set.h"
#include "station/running_copy.h"
#include "support/shell.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using test::RunningCopy;
using test::Scratch;
using test::Slurp;
using testing::Each;
using testing::ElementsAre;

constexpr const char* Finished = "5 5 0";

std::string Scan(const std::string& name)
{
    test::Shell("convert -size 1600x1200 xc:white -draw 'line 0,0 1599,1199' -monochrome "
                "-units PixelsPerInch -density 400 -compress Group4 '" +
                name + "'");
    return Scratch(name);
}

std::string Plot(const std::string& name)
{
    std::string plot = "IN;SP1;PA0,0;";
    for (int line = 1; line < 20; ++line)
        plot += "PU0,0;PD4000," + std::to_string(line * 200) + ";";
    return test::WriteScratch(name, plot + "PU;SP0;PG;");
}

std::vector<std::string> FilesInJob(const RunningCopy& copy)
{
    copy.Send({R"([listfilesinjob("list.txt")])"});
    return platform::Lines(Slurp(Scratch("list.txt")));
}

std::uint32_t WordOf(const std::string& item, std::size_t at)
{
    const auto record = platform::ReadFile(Scratch(item));
    return platform::ByteReader(std::span(record).subspan(at)).U32();
}

TEST(Program, StartsOnAnEmptyStationAndEndsInOrderOnSigterm)
{
    platform::ReplaceFile(platform::WindowsFolder() + "/Job.ini",
                          "[Recent Job Files]\r\nJob1=/old/b.job\r\nJob2=/old/a.job\r\n");
    RunningCopy first({Scan("a.tif")});
    first.Send({R"([savejobfile("new.job")])", R"([changemedia("*","FILM")])"});
    const std::string saved = Slurp(Scratch("new.job"));
    EXPECT_EQ(first.Stop(), 0);
    EXPECT_NE(Slurp(Scratch("new.job")), saved) << "the last change is saved at the end";
    EXPECT_EQ(RunningCopy().Stop(), 0);

    const std::string recent =
        test::Shell("xmllint --xpath '//JOB/MRU' " + platform::WindowsFolder() + "/job.xml");
    EXPECT_THAT(recent, testing::ContainsRegex("new.job.*/old/b.job.*/old/a.job"));
}

TEST(Program, ASecondStartHandsItsFilesOverAndLeavesTheConvertedOnes)
{
    RunningCopy first({Plot("plan.plt")});
    EXPECT_THAT(
        first.Send({R"([check("plan.plt")])", R"([savejobfile("old.job")])", R"([closejob("")])"}),
        Each(Finished));
    const std::string converted = "C:\\JUV";
    const auto before = platform::ListFolder(converted);
    ASSERT_FALSE(before.empty());

    const std::string scan = Scan("north wing.tif");
    EXPECT_TRUE(RunProgram(test::ShopFloorCommand({"north wing.tif", "old.job"})).Succeeded());
    EXPECT_THAT(FilesInJob(first), ElementsAre(testing::HasSubstr("plan"), scan));
    EXPECT_EQ(platform::ListFolder(converted), before);

    EXPECT_FALSE(RunProgram(test::ShopFloorCommand({"missing.tif"})).Succeeded());
    EXPECT_TRUE(RunProgram(test::ShopFloorCommand({"/e"})).Succeeded());
    EXPECT_EQ(first.Wait(), 0);
}

TEST(Program, AConvertedJobComesBackPageForPageAfterARestart)
{
    const std::string sheet = Slurp(Plot("sheet.plt"));
    test::WriteScratch("set.plt", sheet + sheet + sheet);
    RunningCopy first({test::SourcePath("data/samples/flange.pdf"), "set.plt", "sheet.plt"});
    test::Shell("mkdir old");
    EXPECT_THAT(first.Send({R"([check("*")])", R"([check("absent.plt")])",
                            R"([savejobfile("old/order.job")])"}),
                ElementsAre(Finished, "5 5 9", Finished));
    ASSERT_EQ(FilesInJob(first).size(), 5u);
    EXPECT_EQ(first.Stop(), 0);

    test::Shell("mv old new");
    for (int run = 0; run < 2; ++run) {
        RunningCopy later({"new/order.job"});
        EXPECT_EQ(FilesInJob(later).front(), Scratch("sheet.plt"));
        EXPECT_THAT(later.Send({R"([check("*")])", R"([savejobfile("new/order.job")])"}),
                    Each(Finished));
        EXPECT_EQ(FilesInJob(later).size(), 5u);
        EXPECT_EQ(later.Stop(), 0);
    }
}

TEST(Program, AChangedJobWithoutANameIsSavedWhenTheProgramIsToldToEnd)
{
    const std::string scan = Scan("a.tif");
    const std::string rescued = platform::ProgramFolder() + "/Untitled.job";
    EXPECT_EQ(RunningCopy({scan, Plot("plan.plt")}).Stop(), 0);
    EXPECT_FALSE(platform::FileExists(rescued)) << "a job made of the command line is untouched";

    RunningCopy changed({scan});
    EXPECT_THAT(changed.Send({R"([changemedia("*","FILM")])"}), Each(Finished));
    EXPECT_EQ(changed.Stop(), 0);
    EXPECT_THAT(FilesInJob(RunningCopy({rescued})), ElementsAre(scan));
}

TEST(Program, AClientInAnotherLanguageBuildsAndChangesAJob)
{
    const RunningCopy copy;
    const std::string first = Scan("a.tif");
    const std::string second = Scan("b.tif");
    const std::string stamp = Scan("stamp.tif");
    const std::string tiny = test::WriteScratch("tiny.dat", std::string(50, 'x'));

    EXPECT_THAT(
        copy.Send({R"([addfile("a.tif")])", R"([addfile("b.tif")])", R"([addfile("tiny.dat")])",
                   R"([addfile("missing.tif")])", R"([changemedia("*")])",
                   R"([changemedia("*","FILM")])", R"([changepapersize("B.TIF","4400","3400")])",
                   R"([addoverlay("a.tif","stamp.tif")])", R"([getfileinfo("b.tif")])",
                   R"([listfilesinjob("/no/such/folder")])"}),
        ElementsAre(Finished, Finished, "5 5 8", "5 5 9", "5 2", Finished, Finished, Finished,
                    Finished, "5 5 9"));
    EXPECT_THAT(FilesInJob(copy), ElementsAre(first, stamp, second, tiny));
    constexpr std::size_t paperWidth = 0, copies = 48, media = 60;
    EXPECT_EQ(WordOf("DDEFileImage", paperWidth), 4400u);
    EXPECT_EQ(WordOf("DDEFileImage", media), 3u);

    std::string record = Slurp(Scratch("DDEFileImage"));
    ASSERT_EQ(record.size(), 704u);
    record[copies] = 7;
    test::WriteScratch("good", record);
    record[copies] = 9;
    test::WriteScratch("short", record.substr(0, 700));
    copy.Send({"poke DDEFileImage good", "poke DDEFileImage short", R"([getfileinfo("b.tif")])"});
    EXPECT_EQ(WordOf("DDEFileImage", copies), 7u);

    // A record that names a pen set that is not there changes nothing; one that is there does.
    constexpr std::size_t penSet = 440;
    const auto naming = [&](const std::string& pens, char count) {
        std::string named = record;
        named[copies] = count;
        std::fill_n(named.begin() + penSet, 260, '\0');
        std::copy(pens.begin(), pens.end(), named.begin() + penSet);
        return named;
    };
    test::WriteScratch("missing", naming(Scratch("none.pen"), 3));
    test::WriteScratch("present", naming(Scratch("own.pen"), 4));
    copy.Send({"poke DDEFileImage missing", R"([getfileinfo("b.tif")])"});
    EXPECT_EQ(WordOf("DDEFileImage", copies), 7u);
    platform::ReplaceFile(Scratch("own.pen"), records::Encode(records::PenSetRecord{}));
    copy.Send({"poke DDEFileImage present", R"([getfileinfo("b.tif")])"});
    EXPECT_EQ(WordOf("DDEFileImage", copies), 4u);
    EXPECT_EQ(Slurp(Scratch("DDEFileImage")).substr(penSet, 260),
              naming(Scratch("own.pen"), 4).substr(penSet, 260));
}

TEST(Program, AClientOpensADrawingIntoItsJobAndAJobFileAsAJob)
{
    const RunningCopy copy;
    const std::string plan = Plot("plan.plt");
    const auto log = [] {
        return platform::FileExists(platform::LogPath()) ? Slurp(platform::LogPath()) : "";
    };
    const auto logged = [&log, start = log().size()] { return log().substr(start); };
    EXPECT_THAT(copy.Send({R"([openfile("plan.plt")])", R"([openfile("missing.plt")])"}),
                ElementsAre(Finished, "5 5 9"));
    EXPECT_THAT(FilesInJob(copy), ElementsAre(plan));
    EXPECT_THAT(logged(), testing::Not(testing::HasSubstr("not a job file")));

    copy.Send({R"([savejobfile("plan.job")])", R"([closejob("")])"});
    EXPECT_THAT(copy.Send({R"([openfile("plan.job")])"}), ElementsAre(Finished));
    EXPECT_THAT(FilesInJob(copy), ElementsAre(plan));
}

TEST(Program, AClientChangesThePensOfADrawing)
{
    records::PenSetRecord pens;
    pens.PenCount = 2;
    pens.Pens[0].Width = 390;
    pens.Pens[1].Number = 1;
    pens.Pens[1].Width = 4;
    platform::ReplaceFile(Scratch("own.pen"), records::Encode(pens));
    const auto widths = [](const char* file) {
        const auto set = records::Decode<records::PenSetRecord>(platform::ReadFile(Scratch(file)));
        return std::array{set.Pens[0].Width, set.Pens[1].Width, set.Pens[2].Width};
    };
    const auto writePen = [](const char* file, int number) {
        platform::ReplaceFile(Scratch(file),
                              records::Encode(records::PenRecord{.Number = number, .Width = 20}));
    };
    writePen("pen0", 0);
    writePen("pen2", 2);

    const RunningCopy copy({Plot("plan.plt")});
    copy.Send({R"([changepenset("*","own.pen")])", R"([thickenallpens("plan.plt")])",
               R"([getpeninfo("1")])", "poke DDEPenImage pen0", "poke DDEPenImage pen2",
               R"([savepenfile("new.pen")])"});
    EXPECT_THAT(widths("own.pen"), ElementsAre(390, 5, 0));
    EXPECT_EQ(records::Decode<records::PenRecord>(platform::ReadFile(Scratch("DDEPenImage"))).Width,
              5);
    EXPECT_THAT(widths("new.pen"), ElementsAre(20, 5, 0));
}

TEST(Program, WithoutItsWorkOrderFolderItAsksForOneAndEndsWhenNoneIsChosen)
{
    const std::string orders = Scratch("orders");
    std::filesystem::create_directories(orders);
    EXPECT_EQ(RunningCopy().Stop(), 0);
    // As an installation moves it: the upgrade file carries the folder into the settings.
    platform::IniFile::Update("KzwUpdate.ini", [&](platform::IniFile& upgrade) {
        upgrade.SetString("Upgrade", "WOCPath", orders);
    });
    EXPECT_EQ(RunningCopy().Stop(), 0);
    EXPECT_TRUE(platform::FileExists(orders + "/WOINFO.XML")) << "the form is kept there";

    std::filesystem::remove_all(orders);
    // Without an operator the question for a folder is cancelled.
    const auto start = RunProgram(test::ShopFloorCommand(), {.timeLimit = std::chrono::minutes(1)});
    EXPECT_EQ(start.ending, platform::RunResult::Ending::Exited);
    EXPECT_NE(start.exitCode, 0);
    EXPECT_THAT(Slurp(platform::LogPath()), testing::HasSubstr(orders + " does not exist"));
    EXPECT_EQ(test::Shell("xmllint --xpath 'string(//WOCPATH/DATA/VAL)' " +
                          platform::WindowsFolder() + "/job.xml"),
              orders + "\n")
        << "no other folder was stored";
    EXPECT_FALSE(platform::FindWindowByTag(platform::MainFrameTag)) << "nothing is left running";
}

} // namespace
