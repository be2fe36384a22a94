#include "archpack/archpack.h"
#include "shopfloor/queues/queue_rig.h"
#include "shopfloor/queues/ticket_rules.h"

#include "platform/station.h"
#include "rzm/library/make_document.h"
#include "shopfloor/input/processing_keys.h"

namespace shopfloor::queues {
namespace {

using test::Shell;
using Scanners = QueueRig;

std::string KeywordTicket(const std::string& drawing, const std::string& head = {},
                          const std::string& tail = {})
{
    return "beginticket\n" + head + "beginblock a\nname " + drawing +
           "\nendblock\nbeginoutput\nincludeblock a\nendoutput\n" + tail + "endticket\n";
}

TEST_F(Scanners, EveryArchiveOfAFolderIsUnpackedAndPrinted)
{
    const std::string packed = Plot("c.plt");
    Plot("a.plt");
    Plot("plans/b.plt");
    Shell("mkdir in/job && zip -q0 in/job/stored.zip a.plt && zip -qr9 in/job/deflated.ZIP plans");
    const char* const files[] = {packed.c_str(), nullptr};
    ASSERT_EQ(compressFiles(files, Scratch("in/job/c.yza").c_str(), 1, "", ""), 0);
    Poll();
    EXPECT_THAT(printed, ElementsAre("a.plt", "b.plt", "c.plt"));
    EXPECT_FALSE(exists(Scratch("in/job")));
}

TEST_F(Scanners, ALayeredDocumentIsTakenApartBeforeItPrintsWhenTheStationAsks)
{
    Shell("mkdir -p in/job parts");
    const std::string document = Scratch("in/job/sheet.rzm");
    ASSERT_TRUE(rzm::MakeRZM(document, test::SourcePath("data/samples/elevation_scan.tif").string(),
                             "", "", 0, false));
    Settings& tree = station.Config().Tree;
    const std::string key = ProcessingKey(records::FileFormat::Rzm, "RZM_PREPROCESS");
    RegisterRZMPreprocessSettings(tree);
    ASSERT_TRUE(tree.SetSettingBool(key, true));
    ASSERT_TRUE(tree.SetSettingString(key + "_DIRECTORY", Scratch("parts")));

    Poll();
    EXPECT_THAT(printed, ElementsAre("sheet.rzm"));
    ASSERT_THAT(requests, testing::SizeIs(1));
    EXPECT_EQ(Shell("ls parts"), "elevation_scan.tif\n") << "the expanded files outlast the job";
}

TEST_F(Scanners, WhatCannotBecomeAJobEndsWholeInErrorAndTheNextJobPrints)
{
    Plot("work/deep/a.plt");
    Plot("work/escape.plt");
    Shell(
        "mkdir -p in/1 in/2 in/8 && cd work/deep && zip -q ../../in/2/up.zip a.plt ../escape.plt &&"
        "zip -q0 - a.plt | head -c 120 > ../../in/1/cut.zip && zip -q ../../in/8/clash.zip a.plt");
    WriteScratch("in/3/bad.yza", "not an archive");
    WriteScratch("in/4/junk.bin", std::string(300, '\xFE'));
    Plot("in/4/good.plt");
    WriteScratch("in/5/order.XML", "<order/>");
    WriteScratch("in/6/T.JT", KeywordTicket("missing.plt"));
    WriteScratch("in/7/false.JOB", "not a job");
    WriteScratch("in/7/more/kept.txt", "below");
    WriteScratch("in/8/a.plt", "another drawing");
    Plot("in/9/next.plt");
    Poll();

    EXPECT_THAT(printed, ElementsAre("next.plt"));
    EXPECT_THAT(FilesIn("in/Error"),
                ElementsAre("00000001/cut.zip", "00000002/up.zip", "00000003/bad.yza",
                            "00000003/Error.txt", "00000004/4.JOB", "00000004/good.plt",
                            "00000004/junk.bin", "00000005/order.XML", "00000006/T.JOB",
                            "00000006/T.JT", "00000007/false.JOB", "00000007/more/kept.txt",
                            "00000008/a.plt", "00000008/clash.zip"));
    EXPECT_EQ(Shell("ls in"), "Archive\nError\nIN.Q\nPER_Q.INI\n");
    EXPECT_THAT(Log(),
                HasSubstr("in/4 was not printed. junk.bin is not a drawing that can be printed."));
    EXPECT_THAT(boxes.Texts(), IsEmpty());

    const Names failed = FilesIn("in/Error");
    Open(EnsureSubQueue(*queue, ErrorQueueName));
    Poll();
    EXPECT_THAT(Listed(*queue), ElementsAre("4.JOB", "T.JOB"));
    EXPECT_EQ(FilesIn("in/Error").size(), failed.size() + 1);
    // The error queue shows why, as far as a note holds it.
    Names notes;
    for (const auto& job : queue->Jobs())
        notes.push_back(job->item.Note);
    EXPECT_THAT(notes, ElementsAre("junk.bin is not a drawing that can be pr",
                                   testing::StartsWith("T.JT: ")));
}

TEST_F(Scanners, AFileThatCannotBePrintedIsRefusedWithTheReasonThatTheJobWindowGives)
{
    Shell("mkdir -p in/a && convert -size 200x100 xc:gray60 -alpha off -depth 8 -compress LZW "
          "in/a/grey.tif");
    Poll();
    EXPECT_THAT(Log(), HasSubstr("in/a was not printed. grey.tif cannot be printed. LZW "
                                 "compression is not supported. Save the file with Group 4 "
                                 "compression."));
}

TEST_F(Scanners, ARejectedFolderStaysAsItWasWhenErrorCannotBeWritten)
{
    WriteScratch("in/Error", "a file in its place");
    WriteScratch("in/a/junk.bin", std::string(300, '\xFE'));
    Plot("in/a/good.plt");
    Poll(6);
    Open(std::string(queue->Path()));
    Poll();
    EXPECT_THAT(FilesIn("in/a"), ElementsAre("good.plt", "junk.bin"));
    EXPECT_THAT(printed, IsEmpty());
}

TEST_F(Scanners, AMatrixTicketPrintsEachOutput)
{
    Plot("in/a/a.plt");
    WriteScratch("in/a/T.JT",
                 KeywordTicket("a.plt", "matrix\n",
                               "beginoutput\ncopies 5\nendoutput\nbeginoutput\nendoutput\n"));
    answer.reset();
    Poll();
    EXPECT_THAT(printed, ElementsAre("a.plt", "a.plt", "a.plt"));
    EXPECT_THAT(FilesIn("in/Archive"),
                ElementsAre("00000001/a.plt", "00000001/T0.JOB", "00000002/a.plt",
                            "00000002/T1.JOB", "00000003/a.plt", "00000003/T2.JOB"));
    EXPECT_FALSE(exists(Scratch("in/a")));
}

TEST_F(Scanners, AKeywordTicketWithoutItsEndPrintsWhatItSaysAndIsLoggedAsIncomplete)
{
    Plot("in/a/a.plt");
    std::string ticket = KeywordTicket("a.plt", "copies 2\n");
    ticket.erase(ticket.find("endticket"));
    WriteScratch("in/a/T.JT", ticket);
    Poll();
    EXPECT_THAT(printed, ElementsAre("a.plt"));
    EXPECT_EQ(requests.at(0).options.Sets, 2);
    EXPECT_FALSE(exists(Scratch("in/Error")));
    EXPECT_THAT(Log(), testing::HasSubstr("T.JT is incomplete"));
}

TEST_F(Scanners, AJobWithNothingToPrintGoesWithWhatItHoldsToErrorRatherThanStay)
{
    WriteScratch("in/1/order.INI", "[INFO]\nOrder=7\n");
    WriteScratch("in/2/pens.PEN", "pens");
    WriteScratch("in/POLL1/SAMPLE.INI", "[JOB]\nCopies=3\n"); // waits for its drawings
    create_directory(Scratch("in/3"));                        // empty: perhaps being filled
    Plot("in/4/next.plt");
    Poll(4);

    EXPECT_THAT(printed, ElementsAre("next.plt"));
    EXPECT_THAT(FilesIn("in"), ElementsAre("Archive/00000001/4.JOB", "Archive/00000001/next.plt",
                                           "Error/00000001/order.INI", "Error/00000002/pens.PEN",
                                           "IN.Q", "PER_Q.INI", "POLL1/SAMPLE.INI"));
    EXPECT_TRUE(exists(Scratch("in/3")));
    EXPECT_THAT(Log(), HasSubstr("in/1 was not printed. It holds nothing that this queue prints."));
}

TEST_F(Scanners, ATokenTicketPrintsAtOnceOrGoesToError)
{
    platform::CreateFolders(platform::DriveFolder('S'));
    Plot("sender/a.plt");
    for (const std::string name : {"a", "missing"}) {
        WriteScratch("in/" + name + "/" + name + ".PT",
                     fmt::format("%%WUQ%%JobName \"n\"\n%%WUQ%%Directory \"{}\"\n%%WUQ%%Copies "
                                 "2\n%%WUQ%%BeginBlock 1\n"
                                 "%%WUQ%%Name \"{}.plt\"\n",
                                 Scratch("sender").string(), name));
    }
    Poll();
    EXPECT_EQ(requests.at(0).options.Sets, 2);
    EXPECT_EQ(platform::ReadTextFile("S:\\a.STA"), "\"n\" \"Success\" 0 0 1");
    EXPECT_THAT(FilesIn("in"), ElementsAre("Error/00000001/missing.PT", "IN.Q", "PER_Q.INI"));
}

TEST_F(Scanners, ATokenTicketsDrawingBesideItPrintsOnceOrGoesWithItToError)
{
    platform::CreateFolders(platform::DriveFolder('S'));
    for (const int sheets : {1, 0}) {
        Plot("in/a/a.plt");
        WriteScratch("in/a/a.PT", "%%WUQ%%JobName \"n\"\n%%WUQ%%Directory \".\"\n%%WUQ%%Copies 1\n"
                                  "%%WUQ%%BeginBlock 1\n%%WUQ%%Name \"a.plt\"\n");
        answer->sheets = sheets;
        printed.clear();
        Poll(4);
        EXPECT_THAT(printed, ElementsAre("a.plt")) << sheets;
        EXPECT_THAT(platform::ReadTextFile("S:\\a.STA"),
                    HasSubstr(sheets > 0 ? "Success" : "Failure"));
    }
    EXPECT_THAT(FilesIn("in"), ElementsAre("Archive/00000001/a.plt", "Error/00000001/a.plt",
                                           "Error/00000001/a.PT", "IN.Q", "PER_Q.INI"));
}

TEST_F(Scanners, ADropFolderIsEmptiedIntoANumberedOne)
{
    Plot("in/Q1/a.plt");
    Plot("in/Q1/prfiles/a.plt");
    WriteScratch("in/Q1/setup.INF", "left out");
    create_directory(Scratch("in/LATEST.NUM"));
    Poll();
    EXPECT_THAT(FilesIn("in/Q1"), ElementsAre("a.plt", "prfiles/a.plt", "setup.INF"));

    remove(Scratch("in/LATEST.NUM"));
    Poll(4);
    EXPECT_THAT(printed, ElementsAre("a.plt", "a_1.plt"));
    EXPECT_THAT(FilesIn("in/Q1"), IsEmpty());
    EXPECT_TRUE(exists(Scratch("in/Q1/prfiles")));
}

TEST_F(Scanners, APollFolderKeepsItsSettingsWhateverBecomesOfItsJobs)
{
    WriteScratch("in/POLL1/SAMPLE.INI", "[JOB]\nCopies=3\n");
    for (const std::string drawing : {"a.plt", "junk.bin", "b.plt"}) {
        drawing == "junk.bin" ? void(WriteScratch("in/POLL1/junk.bin", std::string(300, '\xFE')))
                              : void(Plot("in/POLL1/" + drawing));
        Poll(5);
        EXPECT_THAT(FilesIn("in/POLL1"), ElementsAre("SAMPLE.INI")) << drawing;
    }
    EXPECT_THAT(printed, ElementsAre("a.plt", "b.plt"));
    EXPECT_THAT(FilesIn("in/Error"), ElementsAre("00000001/junk.bin", "00000001/SAMPLE.JOB"));
    EXPECT_EQ(
        jobs::ReadJobFile(Scratch("in/Archive/00000002/SAMPLE.JOB")).Drawings.at(0).Drawing.Copies,
        3);
}

TEST_F(Scanners, AnIniTicketShapesItsOwnJobAndNoOther)
{
    const WorkingValues before = station.Values();
    Plot("in/a/a.plt");
    WriteScratch("in/a/T.INI",
                 "[INFO]\nCompany=Acme\n[JOB]\nMedia=2\n[PLOTTER]\nFoldMethod=2\n[DOVERIZEZIV]\n"
                 "PrintCopyCount=3\nPrintEnableBanner=1\nPrintBanner2=Second line\n");
    Plot("in/b/b.plt");
    WriteScratch("in/b/T.INI",
                 "[PLOTTER]\nSets=4\nCalsOutDirectory=/elsewhere\nCalsOutResolution=100\n");
    Plot("in/c/c.plt");
    Poll();

    const jobs::JobFile job = jobs::ReadJobFile(Scratch("in/Archive/00000001/T.JOB"));
    EXPECT_EQ(job.Blocks.Header.Company, "Acme");
    ASSERT_EQ(job.Drawings.size(), 2U);
    EXPECT_EQ(job.Drawings[0].Drawing.Media, records::Media{2});
    EXPECT_EQ(job.Drawings[0].Drawing.Fold.FoldHeight, 4800);
    EXPECT_TRUE(job.Drawings[1].IsMember);
    EXPECT_EQ(test::Slurp(Scratch("in/Archive/00000001/T.ASC")),
              ".   \r\n.   Second line\r\n.   \r\n.   ");

    std::vector<std::pair<int, int>> setsAndResolution;
    for (const output::PrintRequest& request : requests) {
        setsAndResolution.emplace_back(request.options.Sets, request.options.CalsOutResolution);
        EXPECT_EQ(request.options.CalsOutDirectory, Scratch("out"));
    }
    EXPECT_THAT(setsAndResolution,
                ElementsAre(std::pair(3, 200), std::pair(4, 100), std::pair(1, 200)));
    EXPECT_EQ(station.Values().Printer, before.Printer);
    EXPECT_EQ(station.Values().Drawing.Media, before.Drawing.Media);
}

TEST_F(Scanners, EachIniTicketOfAFolderPrintsAsItsOwnJobInListingOrder)
{
    Plot("in/a/a.plt");
    WriteScratch("in/a/FIRST.INI", "[DOVERIZEZIV]\nPrintCopyCount=2\n");
    WriteScratch("in/a/SECOND.INI", "[DOVERIZEZIV]\nPrintCopyCount=3\n");
    Poll(4);

    std::vector<int> sets;
    for (const output::PrintRequest& request : requests)
        sets.push_back(request.options.Sets);
    EXPECT_THAT(sets, ElementsAre(2, 3));
    EXPECT_THAT(printed, ElementsAre("a.plt", "a.plt"));
    EXPECT_FALSE(exists(Scratch("in/a")));
}

records::StoredImage DrawingOf(int width, int height, int verticalDpi = 400)
{
    records::StoredImage drawing;
    drawing.HorzDPI = drawing.PaperHorzDPI = drawing.PaperVertDPI = 400;
    drawing.VertDPI = verticalDpi;
    drawing.Width = width * 400;
    drawing.Height = height * verticalDpi;
    return drawing;
}

TEST(TicketRules, PaperAndScaleFollowTheTwoSizeClasses)
{
    struct Case {
        records::StoredImage drawing;
        TicketPaper asked;
        TicketPaper paper;
        double scale;
    };
    for (Case test : std::initializer_list<Case>{
             {DrawingOf(30, 20), {48, 36}, {48, 36}, 1.5},
             {DrawingOf(20, 30), {18, 12}, {12, 18}, 0.5},
             {DrawingOf(30, 20, 100), {18, 12}, {18, 12}, 0.5},
             {DrawingOf(11, 8), {20, 14}, {48, 36}, 3},
             {DrawingOf(60, 30), {48, 36}, {60, 36}, 1},
             {DrawingOf(80, 40), {24, 40}, {40, 24}, 0.5},
         }) {
        ChooseTicketPaper(test.drawing, test.asked);
        SCOPED_TRACE(test.drawing.Width / 400);
        EXPECT_EQ(test.drawing.PaperWidth, test.paper.width * 400);
        EXPECT_EQ(test.drawing.PaperHeight, test.paper.height * 400);
        EXPECT_NEAR(test.drawing.Scale, test.scale, 0.005);
    }
}

TEST(TicketRules, ABannerGetsRoomOnTheSheet)
{
    records::StoredImage banner;
    records::StoredImage small = DrawingOf(17, 11);
    ChooseTicketPaper(small, {18, 12});
    MakeRoomForBanner(small, banner);
    EXPECT_EQ(Bits(banner.Alignment), 20);
    EXPECT_EQ(Bits(small.Alignment), 24);
    EXPECT_EQ(banner.PaperHeight, 12 * 400 + 500);

    records::StoredImage large = DrawingOf(44, 34);
    ChooseTicketPaper(large, {48, 36});
    MakeRoomForBanner(large, banner);
    EXPECT_EQ(std::tuple(large.PaperWidth, large.PaperHeight, large.Rotation()),
              std::tuple(14400, 19200, 270));
    EXPECT_EQ(Bits(banner.Alignment), 24);
}

} // namespace
} // namespace shopfloor::queues
