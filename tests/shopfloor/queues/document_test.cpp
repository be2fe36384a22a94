#include "ledgerdb/client/period.h"
#include "ledgerdb/manager.h"
#include "platform/error.h"
#include "platform/split_archive.h"
#include "shopfloor/queues/job_listing.h"
#include "shopfloor/queues/job_note.h"
#include "shopfloor/queues/job_transfer.h"
#include "shopfloor/queues/queue_rig.h"
#include "shopfloor/queues/queue_texts.h"
#include "support/full_disk.h"
#include "support/sqlite.h"

#include <fmt/format.h>

namespace shopfloor::queues {
namespace {

using Document = QueueRig;

TEST_F(Document, TheQueueFileHasItsFixedLayout)
{
    records::JobHeader header;
    header.Company = "Acme";
    header.AdditionalSetCount = 2;
    header.DateDue = "Friday";
    header.PrintTime = {.Year = 2031, .Month = 3, .Day = 9, .Hour = 14};
    queue->AddQueueItem(SaveJob("in/a/a.JOB", {"a.plt", "b.plt"}, header));
    queue->Snapshot().DiffFolderSnapshot(queue->Folder()).clear();
    queue->Save();

    platform::Bytes bytes = platform::ReadFile(queue->Path());
    ASSERT_EQ(bytes.size(), 108U + 676 + 4 + 312);
    const auto at = [&](std::size_t offset) { return platform::ByteReader(bytes, offset); };
    EXPECT_EQ(std::tuple(at(4).U32(), at(28).U32(), at(32).U32(), at(36).U32()),
              std::tuple(102, 676, 1, 0x105));
    EXPECT_EQ(at(108 + 348).Field(80), "Acme");
    EXPECT_EQ(std::pair(at(108 + 540).U32(), at(108 + 544).U32()), std::pair(2U, 3U));
    EXPECT_EQ(at(788 + 52).Field(260), "a");

    const QueueItem item = ReadQueueFile(bytes).Items.at(0);
    EXPECT_EQ(ColumnText(item, Column::JobDate), "03/09/31 02:00 PM");
    EXPECT_EQ(item.Due, "Friday - ");
    bytes[4] = 101;
    EXPECT_EQ(ReadQueueFile(bytes).Items.at(0).Due, "");
    bytes.resize(400);
    EXPECT_TRUE(ReadQueueFile(bytes).Modes.AutoPrint);
    EXPECT_EQ(ReadQueueFile(bytes).Warnings.at(0).number, 60116U);
}

TEST_F(Document, AListingCaptionsTheOrderFieldsAsTheShopsFormDoes)
{
    records::JobHeader header;
    header.Company = "Acme";
    header.PONumber = "PO-7";
    header.FaxNumber = "555";
    header.PrintBothSides = true;
    const ListedJob& job = queue->AddQueueItem(SaveJob("in/a/a.JOB", {"a.plt"}, header));
    const auto fields = [&] {
        std::vector<std::string> shown;
        const JobListing listing = ListingOf(*queue, job.item).value();
        for (const auto& line : listing.lines)
            for (const ListingField& field : line)
                if (!field.text.empty() || !field.caption.empty())
                    shown.push_back(field.caption + field.text);
        return shown;
    };
    // A box that is ticked prints as a field without a text.
    EXPECT_THAT(fields(), testing::IsSupersetOf(
                              {"Company: Acme", "Order number: PO-7", "Print on both sides: "}));

    context.OrderFieldCaption = [](std::string_view section,
                                   std::string_view builtIn) -> std::optional<std::string> {
        if (section == "IDC_PO_NUMBER")
            return std::nullopt;
        return section == "IDC_COMPANY" ? "Customer" : std::string(builtIn);
    };
    EXPECT_THAT(fields(), testing::IsSupersetOf({"Customer: Acme", "Fax: 555"}));
    EXPECT_THAT(fields(), testing::Not(testing::Contains(testing::HasSubstr("PO-7"))));
}

TEST_F(Document, AListingLettersTheMembersOfEachPrintedDrawingFromA)
{
    create_directories(Scratch("in/a"));
    jobs::Job job(jobContext);
    records::Image& first = *job.AddFile(Plot("in/a/1.plt"));
    job.AddFile(Plot("in/a/1a.plt"), jobs::Place::MemberOf(first));
    records::Image& unmarked = *job.AddFile(Plot("in/a/2.plt"));
    job.AddFile(Plot("in/a/2a.plt"), jobs::Place::MemberOf(unmarked));
    unmarked.Visible = false;
    job.Save(Scratch("in/a/a.JOB"));
    const ListedJob& listed = queue->AddQueueItem(job.Path());

    const JobListing listing = ListingOf(*queue, listed.item).value();
    std::vector<std::string> names;
    for (const JobListing::Row& row : listing.drawings)
        names.push_back(row[0].substr(0, row[0].find('\t')));
    EXPECT_THAT(names, ElementsAre("1", " a"));
}

TEST_F(Document, OnlyJobsAndQueuesAreListedAndALinkIsNeverPrinted)
{
    EXPECT_THROW(queue->AddQueueItem(Plot("a.plt")), platform::Error);
    EXPECT_EQ(queue->AddQueueItem(MakeQueue("in/other", {})).item.Status, ItemStatus::QueueLink);
    SetMode(&QueueModes::Scan, false);
    Poll();
    EXPECT_THAT(Listed(*queue), ElementsAre("IN.Q"));
    EXPECT_FALSE(exists(Scratch("in/Error")));
}

TEST(AreaSummary, CountsWholeInchesOfMarkedDrawings)
{
    jobs::JobFile file{.HeaderLength = records::JobHeader::StoredSize,
                       .Blocks = {},
                       .Drawings = {3, jobs::DrawingRecord()},
                       .Warnings = {}};
    for (jobs::DrawingRecord& record : file.Drawings) {
        record.Drawing.PaperWidth = 36 * 400 + 399;
        record.Drawing.PaperHeight = 24 * 400;
        record.Drawing.PaperHorzDPI = record.Drawing.PaperVertDPI = 400;
        record.Drawing.Copies = 2;
        record.Drawing.Visible = true;
    }
    file.Drawings[1].Drawing.Visible = false;
    file.Drawings[2].Drawing.PaperVertDPI = 0;
    EXPECT_EQ(SummariseArea(file).Area, 6);
    file.Blocks.Header.UseCopies = true;
    EXPECT_EQ(SummariseArea(file).RoundedShare, 4);
}

TEST_F(Document, SettingsAreClampedAndPasswordsComeBackProtected)
{
    Open(MakeQueue("in", {},
                   "[QADMIN]\nQFREQUENCY=700\nQPRIORITY=12\nVIEWPASSWORD=secret\n"
                   "[KLV_DEFAULT_PARAMETERS]\nZKP_FOLD_DEFAULT=3\nZKP_NON_FOLD_DEFAULT=5"));
    QueueSettings settings = queue->Settings();
    EXPECT_EQ(std::tuple(settings.PollSeconds, settings.Priority, settings.FoldDefaults()),
              std::tuple(600, 9, 0U));

    settings.DefaultPrinter = records::Destination::Controller;
    settings.SetFoldDefaults(0x20001);
    settings.Banner.AttachFile = R"(C:\LABELS\ISO.LBL)";
    queue->SetSettings(settings);
    const std::string text = test::Slurp(Scratch("in/PER_Q.INI"));
    EXPECT_THAT(text, testing::AllOf(testing::Not(HasSubstr("secret")),
                                     HasSubstr("ZKP_NON_FOLD_DEFAULT=2"),
                                     HasSubstr(R"(ISO9000FileName=C:\LABELS\ISO.LBL)")));
    EXPECT_EQ(LoadQueueSettings(station, queue->Folder()).ViewPassword, "secret");
}

TEST_F(Document, AMainQueueIsSharedAsItsSettingsSayAndAnErrorQueueNever)
{
    std::vector<std::string> told;
    context.Announce = [&](const records::QueueShareRecord& share, bool enable) {
        told.push_back(
            fmt::format("{} {} {} {}", share.Name, share.Level1Password, share.Flags, enable));
        EXPECT_EQ(share.Folder, queue->Folder());
    };
    Open(MakeQueue("in", {}, "[QADMIN]\nENABLEBROADCAST=1\nSENDPASSWORD=longer than nine"));
    queue->Announce(true);
    queue->Save();
    QueueSettings settings = queue->Settings();
    settings.EnableBroadcast = false;
    queue->SetSettings(settings);
    queue->Save();
    queue->Announce(false);
    EXPECT_THAT(
        told, ElementsAre("IN longer th 64 true", "IN longer th 64 true", "IN longer th 64 false"));

    told.clear();
    WriteScratch("in/Error/PER_Q.INI", "[QADMIN]\nENABLEBROADCAST=1\n");
    CreateQueueFile(Scratch("in/Error/Error.Q"), {});
    Open(Scratch("in/Error/Error.Q"));
    queue->Announce(true);
    queue->Save();
    EXPECT_THAT(told, ElementsAre());
}

TEST_F(Document, AJobIsMovedOnlyWhenItsCopyIsWhole)
{
    const ListedJob& job = queue->AddQueueItem(SaveJob("in/a/a.JOB", {"a.plt"}));
    MakeQueue("other", {});
    {
        const test::FullDisk full(1000);
        EXPECT_THROW(MoveJobToQueue(*queue, job, Scratch("other")), platform::Error);
    }
    EXPECT_THAT(FilesIn("in/a"), ElementsAre("a.JOB", "a.plt"));
    EXPECT_THAT(FilesIn("other"), ElementsAre("IN.Q", "PER_Q.INI"));

    EXPECT_EQ(MoveJobToQueue(*queue, job, Scratch("other")), Scratch("other/00000002/a.JOB"));
    EXPECT_THAT(FilesIn("other/00000002"), ElementsAre("a.JOB", "a.plt"));
    EXPECT_FALSE(exists(Scratch("in/a")));
}

TEST_F(Document, ImportedArchivesAndDisksBecomeJobFolders)
{
    Plot("disk/a.plt");
    test::Shell("cd disk && zip -q0 ../job.zip a.plt");
    ImportArchive(*queue, Scratch("job.zip"));
    ImportArchive(*queue, platform::SplitArchive(Scratch("job.zip"), Scratch("floppy")).front());
    ImportFromDisk(*queue, Scratch("disk"), [] { return false; });
    ImportArchive(*queue, WriteScratch("bad.zip", "junk"));
    EXPECT_THAT(boxes.Numbers(), ElementsAre(62290));
    EXPECT_TRUE(exists(Scratch("bad.zip")) && exists(Scratch("job.zip")));
    Poll();
    EXPECT_THAT(printed, ElementsAre("a.plt", "a.plt", "a.plt"));
}

TEST_F(Document, ANoteReachesTheJobFileAndTheChosenAccountingRows)
{
    records::JobHeader header;
    header.Company = "O'Neil  ";
    header.BillingAddress.Line1 = "High Street";
    ListedJob& job = queue->AddQueueItem(SaveJob("in/a/a.JOB", {"a.plt"}, header));
    const auto stored = [&] { return jobs::ReadJobFile(job.item.Path).Blocks.Header; };
    ASSERT_TRUE(SetJobNote(*queue, job, std::string(80, 'n'), {}));
    EXPECT_EQ(stored().ReimbursableReason, std::string(40, 'n'));
    EXPECT_EQ(stored().BillingAddress.Line1, "High Street");
    ASSERT_TRUE(SetJobNote(*queue, job, "", {}));

    station.Values().Log = {.Logging = true, .OdbcLogging = true};
    EXPECT_THROW(SetJobNote(*queue, job, "no accounts", {}), platform::Error);

    const auto now = platform::Now();
    const std::string accounts = platform::JoinPath(
        platform::FolderOf(ledgerdb::CurrentPeriodFile()),
        ledgerdb::PeriodFileName(ledgerdb::Period::Month,
                                 now - std::chrono::days(platform::ToLocal(now).day + 1)));
    ASSERT_TRUE(ledgerdb::AccountingDbManager(accounts).IsOpen());
    test::Sql(accounts, "insert into SetAccounting ([Key], Company, BillingAddr1) values "
                        "(1, 'O''Neil', 'High Street'), (2, 'Other', 'High Street'), (3, "
                        "'O''Neil', 'High Street');");
    const auto comments = [&] {
        return test::Sql(accounts, "select group_concat(quote(Comment)) from SetAccounting;");
    };

    EXPECT_FALSE(SetJobNote(*queue, job, "declined", [](auto&) { return std::nullopt; }));
    EXPECT_EQ(stored().ReimbursableReason, "");
    std::filesystem::copy_file(job.item.Path, Scratch("before.JOB"));
    EXPECT_TRUE(SetJobNote(*queue, job, "paid",
                           [](auto& rows) { return std::vector{rows.rows.size() - 1}; }));
    EXPECT_EQ(comments(), "NULL,NULL,'paid'");
    // Only bytes of the 41-byte note field at 4927 differ (cmp counts from 1).
    EXPECT_EQ(test::Shell("cmp -l '" + Scratch("before.JOB").string() + "' '" + job.item.Path +
                          "' | awk '$1 < 4928 || $1 > 4968 { print } END { print NR }'"),
              "4\n");
    EXPECT_EQ(job.item.Note, "paid");
    EXPECT_TRUE(SetJobNote(*queue, job, "", {}));
    EXPECT_EQ(comments(), "NULL,NULL,NULL");
}

} // namespace
} // namespace shopfloor::queues
