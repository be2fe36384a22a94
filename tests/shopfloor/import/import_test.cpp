#include "../jobs/samples.h"
#include "graphics/pens/pen_table.h"
#include "platform/files.h"
#include "platform/station.h"
#include "plotengine/jdx/jdx_interpreter.h"
#include "shopfloor/import/ticket_importer.h"
#include "shopfloor/labels/label_file.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace shopfloor::importing {
namespace {

using jobs::Plot;
using test::Scratch;
using test::Slurp;
using test::WriteScratch;
using testing::ElementsAre;

class Import : public testing::Test {
protected:
    KeywordImport Keyword(const std::string& body, const records::PrinterOptions& options = {})
    {
        return importer.ImportJobTicketFile(
            WriteScratch("in/T.JT", "beginticket\n" + body + "endticket\n"), options);
    }

    /// A block, and an output that prints it.
    static std::string Entry(const std::string& name, const std::string& lines)
    {
        return fmt::format(
            "beginblock {0}\n{1}\nendblock\nbeginoutput\nincludeblock {0}\nendoutput\n", name,
            lines);
    }

    static jobs::JobFile JobOf(const KeywordImport& imported, std::size_t index = 0)
    {
        return jobs::ReadJobFile(imported.jobFiles.at(index));
    }

    /// Gives the status line.
    std::string Token(const std::string& body, bool prints = true)
    {
        platform::CreateFolders(platform::DriveFolder('S'));
        const auto print = [&](jobs::Job& job, int count) {
            EXPECT_TRUE(platform::IsUnattended());
            sets = count;
            for (const auto& drawing : job.Drawings())
                printed.push_back(*drawing);
            return prints;
        };
        printed.clear();
        const std::string ticket = WriteScratch("in/T.PT", "%%WUQ%%JobName \"name\"\r\n" + body);
        const TokenImport result = importer.ImportTokenTicketFile(ticket, print);
        const std::string line = platform::ReadTextFile("S:\\T.STA");
        EXPECT_EQ(result.printed, line.find("Success") != std::string::npos);
        return line;
    }

    static std::string TokenBlocks(std::initializer_list<const char*> names)
    {
        std::string text =
            fmt::format("%%WUQ%%Directory \"{}\"\n%%WUQ%%Copies 2\n", Scratch().string());
        for (const char* name : names)
            text += fmt::format("%%WUQ%%BeginBlock 1\n%%WUQ%%Name \"{}\"\n", name);
        return text;
    }

    test::RecordingSink sink;
    Configuration configuration = Configuration::Start();
    jobs::JobContext context{configuration};
    TicketImporter importer{context};
    std::vector<records::StoredImage> printed;
    int sets = 0;
};

TEST_F(Import, AKeywordTicketBecomesOneJobWithItsSettings)
{
    Plot("in/a.plt");
    Plot("far/b.plt");
    records::PrinterOptions ofQueue;
    ofQueue.CalsOutResolution = 123;
    const auto stationOptions = configuration.Values.Printer;
    // New jobs default to the last customer sent, who is not the ticket's.
    configuration.Values.Contact.PONumber = "PO-BIG";
    configuration.Values.Contact.PhoneNumber1 = "555";
    configuration.Values.Contact.BillingAddressMerged = "Big Co billing";
    configuration.Values.Contact.DeliveryAddress.City = "Bigtown";
    const KeywordImport imported = Keyword(
        "user Ann\naccount 42\ndistribution X\nnotes Y\ncopies 3\ncollate on\n" +
            Entry("a", "name a.plt\npens number 1-3 width 0.35 mm pattern 2 number 5 width 0.5 mm "
                       "pattern 20") +
            Entry("b",
                  "name b.plt\ndirectory ../far\ncopies 2\nzoom 50\noutputsize a3\nrotate 180\n"
                  "mediatype vellum\nmediafeed manual\nshift 1 2 inch\npunch on\n"
                  "fold method afnor size 210 297 mm\naddstrip leading 1 inch\n"
                  "removestrip trailing 2 inch"),
        ofQueue);
    ASSERT_TRUE(imported.Succeeded()) << imported.problem;
    ASSERT_THAT(imported.jobFiles, ElementsAre(Scratch("in/T.JOB")));

    const jobs::JobFile job = JobOf(imported);
    const records::JobHeader& header = job.Blocks.Header;
    EXPECT_EQ(header.Contact + header.AccountNumber + header.AdditionalInstructions, "Ann42XY");
    EXPECT_EQ(header.PONumber + header.PhoneNumber1 + header.BillingAddressMerged +
                  header.DeliveryAddress.City,
              "");
    EXPECT_EQ(header.AdditionalSetCount, 2);
    const records::PrinterOptions& options = job.Blocks.PrinterOptions.value();
    EXPECT_EQ(std::tuple(options.Sets, options.DigitalCollation, options.DrawerMode,
                         options.CalsOutResolution),
              std::tuple(3, true, 4, 123));
    EXPECT_EQ(configuration.Values.Printer, stationOptions);

    ASSERT_EQ(job.Drawings.size(), 2u);
    const auto pens = records::Decode<records::PenSetRecord>(
                          platform::ReadFile(job.Drawings[0].Drawing.PenSetFileName))
                          .Pens;
    EXPECT_EQ(std::tuple(pens[3].Width, pens[3].Pattern, pens[4].Pattern), std::tuple(6, 14, 0));
    EXPECT_EQ(std::tuple(pens[5].Width, pens[5].Pattern), std::tuple(8, 20));

    const records::StoredImage& b = job.Drawings[1].Drawing;
    EXPECT_EQ(b.FileName, Scratch("in/b.plt"));
    EXPECT_EQ(std::tuple(b.Copies, b.Scale, b.Rotation(), b.Media),
              std::tuple(2, 0.5, 180, records::Media::Vellum));
    EXPECT_EQ(std::tuple(b.PaperWidth, b.PaperHeight, b.XOffset, b.YOffset),
              std::tuple(6614, 4677, 800, 400));
    EXPECT_EQ(
        std::tuple(b.Fold.FolderOptions, b.Fold.FoldMethod, b.Fold.FoldWidth, b.Fold.FoldHeight),
        std::tuple(2, 2, 3307, 4677));
    EXPECT_EQ(std::tuple(b.LeadingStrip, b.TrailingStrip), std::tuple(400, -800));
}

TEST_F(Import, WhatATicketDoesNotSayStaysAsTheStationHasIt)
{
    jobs::Job byHand(context);
    const records::StoredImage expected = *byHand.AddFile(Plot("in/a.plt"));
    const jobs::JobFile job = JobOf(Keyword(Entry("a", "name a.plt")));
    EXPECT_EQ(EncodeForJobFile(job.Drawings.at(0).Drawing), EncodeForJobFile(expected));
    EXPECT_EQ(job.Blocks.PrinterOptions->Sets, 1);
}

TEST_F(Import, AMatrixGivesAJobForEachOutput)
{
    Plot("in/a.plt");
    const KeywordImport imported =
        Keyword("matrix\n" + Entry("a", "name a.plt") + "beginoutput\ncopies 5\nendoutput\n" +
                "beginoutput\nstamp text \"For Ann\"\nendoutput\n");
    ASSERT_THAT(imported.jobFiles,
                ElementsAre(Scratch("in/T0.JOB"), Scratch("in/T1.JOB"), Scratch("in/T2.JOB")));
    EXPECT_TRUE(imported.Succeeded()) << imported.problem;
    EXPECT_EQ(JobOf(imported, 1).Drawings.at(0).Drawing.Copies, 5);
    EXPECT_EQ(Slurp(JobOf(imported, 2).Drawings.at(1).Drawing.FileName), "For Ann");
}

TEST_F(Import, CopiesStayInTheFolderAndReplaceNoOtherBlock)
{
    const std::string plot = Slurp(Plot("in/x.plt"));
    WriteScratch("far/x.plt", plot + " far");
    WriteScratch("x.plt", "outside");
    platform::CreateFolders(Scratch("far/sub"));
    const KeywordImport imported =
        Keyword(Entry("a", "name ../x.plt\ndirectory ../far/sub") + Entry("b", "name x.plt") +
                Entry("c", "name ../y.plt\norigdirectory ../far\norigname x.plt\ndirectory none"));
    EXPECT_EQ(Slurp(Scratch("x.plt")), "outside");
    EXPECT_FALSE(exists(Scratch("y.plt")));
    std::vector<std::string> contents;
    for (const auto& record : JobOf(imported).Drawings) {
        EXPECT_EQ(platform::FolderOf(record.Drawing.FileName), Scratch("in"));
        contents.push_back(Slurp(record.Drawing.FileName).substr(plot.size()));
    }
    EXPECT_THAT(contents, ElementsAre(" far", "", " far"));
}

TEST_F(Import, ACopyFromElsewhereReplacesNoFileThatCameWithTheTicket)
{
    WriteScratch("in/y.plt", "dropped with the ticket");
    const std::string plot = Slurp(Plot("far/y.plt"));
    const KeywordImport imported = Keyword(Entry("a", "name y.plt\ndirectory ../far"));
    EXPECT_TRUE(imported.Succeeded()) << imported.problem;
    EXPECT_EQ(Slurp(Scratch("in/y.plt")), "dropped with the ticket");
    EXPECT_EQ(Slurp(JobOf(imported).Drawings.at(0).Drawing.FileName), plot);
}

TEST_F(Import, APlotUnderATicketsNameOutlivesTheTicket)
{
    const KeywordImport imported = importer.ImportJobTicketFile(Plot("in/T.JT"), {});
    EXPECT_TRUE(imported.Succeeded()) << imported.problem;
    EXPECT_EQ(JobOf(imported).Drawings.at(0).Drawing.FileName, Scratch("in/T.PLT"));
}

TEST_F(Import, AnythingLeftOutFailsTheImport)
{
    const std::string good = Entry("a", "name a.plt");
    Plot("in/a.plt");
    WriteScratch("in/junk.bin", std::string(200, '\x01'));
    WriteScratch("in/other.jt", "beginticket\n" + good + std::string(100, '\n') + "endticket\n");
    for (const std::string& body :
         {good + Entry("b", "name absent.plt"), good + Entry("b", "name junk.bin"),
          good + Entry("b", "name .."), good + Entry("b", "name other.jt"),
          std::string("beginblock a\nname a.plt\nendblock\n")})
        EXPECT_FALSE(Keyword(body).Succeeded()) << body;
    // Its "endticket" is a comment's value, so the ticket has no end; what it says is still read.
    const KeywordImport endless = Keyword(good + "comment ");
    EXPECT_TRUE(endless.Succeeded()) << endless.problem;
    EXPECT_EQ(JobOf(endless).Drawings.size(), 1u);
    EXPECT_FALSE(importer.ImportJobTicketFile(Scratch("absent.jt"), {}).Succeeded());
}

TEST_F(Import, ATokenTicketIsPrintedAndAnswered)
{
    jobs::Tiff("a.tif");
    WriteScratch("note.ASC", "one\ntwo");
    EXPECT_EQ(Token(TokenBlocks({"a.tif", "note.ASC"})), R"("name" "Success" 0 0 1)");
    EXPECT_EQ(sets, 2);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(std::tuple(printed[0].PaperWidth, printed[0].PaperHeight, printed[0].XOffset,
                         printed[0].Fold.FoldWidth),
              std::tuple(4400, 3400 + 800, 480, 2800));
    EXPECT_EQ(printed[1].PaperHeight, 6800);
    EXPECT_EQ(labels::ReadLabelFile("C:\\YZO\\TEMP1.LBL").Text, "one\r\ntwo");
}

TEST_F(Import, ATokenTicketFailsWheneverADrawingDidNotPrint)
{
    Plot("a.plt");
    const auto failure = [](int code) { return fmt::format(R"("name" "Failure {}" 0 0 1)", code); };
    EXPECT_EQ(Token(TokenBlocks({"absent.plt", "a.plt"})), failure(4));
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(Token(TokenBlocks({"absent.ASC", "a.plt"})), failure(4));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(Token(TokenBlocks({"a.plt"}), false), failure(4));
    EXPECT_EQ(Token(TokenBlocks({"a.plt"}) + "%%WUQ%%BeginBlock 2\n%%WUQ%%Name \"b"), failure(2));
    EXPECT_EQ(Token("%%WUQ%%Copies " + std::string(128, '1') + "\n"), failure(1));
    EXPECT_EQ(Token(""), failure(4));
}

TEST_F(Import, APlotControlFileSetsDeliveryFoldingAndPens)
{
    using imaging::JdxParser;
    std::string text;
    JdxParser::WriteCGMHeader(text, "plan");
    JdxParser::WriteCGMVersion(text, 1);
    JdxParser::WriteCGMDesciptor(text, "WUQ JDX", "2.0", "HEADER", "INCHES");
    JdxParser::WriteAppldata(1, text, "PW=0.5,PC=<255 0 16>,PN=250-300");
    JdxParser::WriteAppldata(2, text, "CO=4");
    JdxParser::WriteAppldata(22, text, "FO=3,BE=0");
    JdxParser::WriteAppldata(23, text, "DE=6,BN=9,JO=3,OU=7");
    JdxParser::WriteCGMTrailer(text);
    configuration.Values.Printer.FoldBinding = 400;

    jobs::Job job(context);
    records::Image& drawing = *job.AddFileEx(Plot("a.plt"), {}, WriteScratch("a.jdx", text));
    EXPECT_EQ(std::tuple(drawing.Copies, drawing.Fold.FolderOptions, drawing.Fold.FoldBinding,
                         drawing.BinNumber, drawing.Jog),
              std::tuple(4, 4, 0, 5, true));
    const records::PrinterOptions& options = configuration.Values.Printer;
    EXPECT_EQ(
        std::tuple(options.BinMethod, options.BinNumber, options.BinShift, options.BaleDrawings),
        std::tuple(2, 5, true, 7));

    graphics::PenTable table;
    drawing.FileFormat = records::FileFormat::VectorCode;
    plotengine::ApplyJdxPens(drawing, table);
    EXPECT_EQ(std::tuple(table.pens[255].width, table.pens[250].colour, table.pens[1].width),
              std::tuple(200, 0x1000FFu, graphics::DefaultPenWidth));
}

} // namespace
} // namespace shopfloor::importing
