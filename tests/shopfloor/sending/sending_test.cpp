#include "shopfloor/sending/job_sender.h"

#include "../jobs/samples.h"
#include "archpack/archive_format.h"
#include "ledgerdb/client/period.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/split_archive.h"
#include "platform/station.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/logs/log_file.h"
#include "shopfloor/sending/job_archive.h"
#include "shopfloor/sending/remote_sites.h"
#include "shopfloor/sending/send_record.h"
#include "shopfloor/shell/mail_session.h"
#include "shopfloor/shell/station.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace shopfloor::sending {
namespace {

using jobs::Plot;
using test::Scratch;
using test::Slurp;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::size_t Method = 1;

/// The recording stand-ins of the transfer program and of the mail program.
std::filesystem::path Recorder(std::string_view name)
{
    return test::SourcePath(std::string("src/peers/recorders/") + std::string(name));
}

// Public: the cases of the failure table reach in.
class Sending : public testing::Test {
public:
    Sending()
    {
        station.Tree().SetSettingBool("LOG/LOGGING", true);
        station.Tree().SetSettingBool("LOG/ODBCLOGGING", true);
        station.Reload();
        job.AddFile(Plot("north wing.plt"));
        job.AddFile(Plot("south.plt"));
        job.Save(Scratch("deck.job"));
    }

    void UseRecordingProgram(bool compress)
    {
        const auto program = Scratch("bin/send it");
        std::filesystem::create_directories(program.parent_path());
        std::filesystem::copy_file(Recorder("record_transfer"), program,
                                   std::filesystem::copy_options::overwrite_existing);
        TransferValues& transfer = station.Values().Transfer;
        transfer.TransferMethodTable[0] = {.Name = "Modem", .Program = program};
        transfer.TransferMethodTable[Method] = {
            .Name = "Ftp",
            .Program = program,
            .Arguments = R"(--to "far host" x)",
            .Script = test::WriteScratch(R"(scripts/it's "odd"; rm.scr)", "dial"),
            .Compression = compress};
        transfer.Terminal.Folder = Scratch("term; dir");
        transfer.Terminal.SendOneArguments = "-s";
        platform::CreateFolders(transfer.Terminal.Folder);
    }

    void UseRecordingMail()
    {
        (void)shell::CMapiSession(station.Tree());
        station.Tree().SetSettingString("GENERAL/SETTINGS/MAILCOMPOSER", Recorder("record_mail"));
    }

    std::vector<std::string> RecordedArguments()
    {
        EXPECT_TRUE(programs.WaitForEnd(Method, std::chrono::seconds(60)));
        return platform::Lines(
            Slurp(station.Values().Transfer.Terminal.Folder + "/transfer.record"));
    }

    /// The rows of this period's database, or nothing when neither it nor the job log exists.
    std::string Accounted() const
    {
        const std::string file = ledgerdb::CurrentPeriodFile();
        if (!platform::FileExists(file))
            return {};
        return test::Sql(file, "select Type, sum(NumberOfSheets) from SetAccounting group by Type");
    }

    test::RecordingSink sink;
    shell::Station station;
    jobs::JobContext context{station.Config(), station.Input()};
    jobs::Job job{context};
    TransferPrograms programs;
    JobSender sender{station, programs};
};

TEST_F(Sending, ADriveGetsAnArchiveThatUnpacksWhole)
{
    platform::CreateFolders(platform::DriveFolder('E'));
    ASSERT_TRUE(sender.SendViaModemProgram(job, SendCode::OtherDrive, 'e', 0));
    const std::string archive = platform::DriveFolder('E') + "/job.zip";
    EXPECT_EQ(test::Shell("unzip -tq '" + archive + "' >/dev/null && echo ok"), "ok\n");
    EXPECT_EQ(test::Shell("unzip -Z1 '" + archive + "' | sort"),
              "STANDARD.PEN\ndeck.job\nnorth wing.plt\nsouth.plt\n");
    EXPECT_EQ(Accounted(), "3|2");
}

TEST_F(Sending, CopiesKeptPerDrawingLeaveTheStationsCopiesAlone)
{
    station.Tree().SetSettingBool("LOG/ODBCLOGGING", false);
    station.Reload();
    station.Values().Printer.UseCopiesField = true;
    station.Values().Printer.Sets = 1;
    job.Drawings().back()->Copies = 4;
    platform::CreateFolders(platform::DriveFolder('E'));
    ASSERT_TRUE(sender.SendViaModemProgram(job, SendCode::OtherDrive, 'E', 0));
    const logs::LogFile log = logs::LogFile::Load(ledgerdb::CurrentPeriodFile());
    ASSERT_EQ(log.jobs.size(), 1U);
    EXPECT_EQ(log.jobs[0].EntryKind, logs::EntryKind::Delivered);
    EXPECT_EQ(station.Values().Printer.Sets, 1);
}

TEST_F(Sending, AFloppyDriveGetsTheArchiveInParts)
{
    ASSERT_TRUE(sender.SendViaModemProgram(job, SendCode::DriveA, 'C', 0));
    const std::string joined = platform::JoinArchive(platform::DriveFolder('A') + "/DISK1/job.spl",
                                                     Scratch("joined").string());
    EXPECT_EQ(test::Shell("unzip -tq '" + joined + "' >/dev/null && echo ok"), "ok\n");
    EXPECT_FALSE(platform::FileExists(platform::TempFolder() + "/job.zip"));
    EXPECT_EQ(Accounted(), "7|2");
}

TEST_F(Sending, TheTransferProgramGetsEachPathAsOneArgument)
{
    UseRecordingProgram(true);
    ASSERT_TRUE(sender.SendViaModemProgram(job, SendCode::TransferProgram, 'C', Method));
    const auto& method = station.Values().Transfer.TransferMethodTable[Method];
    const std::string archive = platform::TempFolder() + "/sjob.zip";
    EXPECT_THAT(RecordedArguments(),
                ElementsAre("-x", method.Script, "-s", archive, "--to", "far host", "x",
                            station.Values().Transfer.Terminal.Folder));
    EXPECT_EQ(test::Shell("unzip -Z1 '" + archive + "' | sort"),
              "STANDARD.PEN\ndeck.job\nnorth wing.plt\nsouth.plt\n");
    EXPECT_EQ(Accounted(), "5|2");
}

TEST_F(Sending, AnArchiveOfTheOwnFormCarriesTheSendersContactAndCompany)
{
    UseRecordingProgram(true);
    station.Values().Transfer.Terminal.Type = OwnArchiveForm;
    job.Header.Contact = "Ann Lee";
    job.Header.Company = "Lee & Sons";
    ASSERT_TRUE(sender.SendViaModemProgram(job, SendCode::TransferProgram, 'C', Method));
    const std::string archive = platform::TempFolder() + "/sjob.yza";
    EXPECT_EQ(RecordedArguments().at(3), archive);
    const archpack::ArchiveDirectory packed =
        archpack::ReadArchiveDirectory(platform::ReadFile(archive));
    EXPECT_EQ(packed.text1, "Ann Lee");
    EXPECT_EQ(packed.text2, "Lee & Sons");
    EXPECT_EQ(packed.entries.size(), 4U);
}

/// The packing window shows the bytes written for the file under way and for the files before it.
TEST_F(Sending, PackingInTheOwnFormTellsTheBytesWritten)
{
    UseRecordingProgram(true);
    station.Values().Transfer.Terminal.Type = OwnArchiveForm;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    sender.WatchStage = [&](SendStage stage) {
        StageWatch watch;
        if (stage == SendStage::Pack)
            watch.packed = [&](std::uint64_t file, std::uint64_t earlier) {
                told.emplace_back(file, earlier);
            };
        return watch;
    };
    ASSERT_TRUE(sender.SendViaModemProgram(job, SendCode::TransferProgram, 'C', Method));
    (void)RecordedArguments();
    const archpack::ArchiveDirectory packed =
        archpack::ReadArchiveDirectory(platform::ReadFile(platform::TempFolder() + "/sjob.yza"));
    ASSERT_EQ(packed.entries.size(), 4U);

    // Each file's reports start where the files before it ended, and count up to its own size.
    std::size_t entry = 0;
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < told.size(); ++i) {
        const auto [file, earlier] = told[i];
        if (i > 0 && earlier != told[i - 1].second) {
            before += packed.entries.at(entry++).packedSize;
        }
        EXPECT_EQ(earlier, before) << "report " << i;
        EXPECT_GT(file, 0U) << "report " << i;
        EXPECT_LE(file, packed.entries.at(entry).packedSize) << "report " << i;
    }
    EXPECT_EQ(entry, 3U) << "reports for each file";
}

TEST_F(Sending, AMethodWithoutCompressionReadsTheListOfFiles)
{
    UseRecordingProgram(false);
    ASSERT_TRUE(sender.SendViaModemProgram(job, SendCode::TransferProgram, 'C', Method));
    const std::vector<std::string> arguments = RecordedArguments();
    ASSERT_EQ(arguments.size(), 7U);
    EXPECT_EQ(arguments[2], ListFilePath());
    const std::string listed = Slurp(ListFilePath());
    ASSERT_TRUE(listed.ends_with("\r\n"));
    const auto lines = platform::Split(listed.substr(0, listed.size() - 1), '\n');
    ASSERT_EQ(lines.size(), 4U);
    for (const std::string& line : lines) {
        ASSERT_TRUE(line.ends_with('\r'));
        EXPECT_TRUE(platform::FileExists(line.substr(0, line.size() - 1))) << line;
    }
}

TEST_F(Sending, AProgramStillRunningIsNotStartedAgain)
{
    UseRecordingProgram(true);
    const std::string hold = Scratch("hold").string();
    setenv("SHOPFLOOR_TRANSFER_HOLD", hold.c_str(), 1);
    ASSERT_TRUE(sender.SendViaModemProgram(job, SendCode::TransferProgram, 'C', Method));
    EXPECT_FALSE(sender.SendViaModemProgram(job, SendCode::TransferProgram, 'C', Method));
    EXPECT_THAT(sink.Numbers(), ElementsAre(60127));
    test::WriteScratch("hold", "");
    EXPECT_TRUE(programs.WaitForEnd(Method, std::chrono::seconds(60)));
    EXPECT_TRUE(sender.SendViaModemProgram(job, SendCode::TransferProgram, 'C', Method));
    EXPECT_TRUE(programs.WaitForEnd(Method, std::chrono::seconds(60)));
}

TEST_F(Sending, TheMailComposerGetsTheArchive)
{
    UseRecordingMail();
    ASSERT_TRUE(sender.SendJobByEmail(job, shell::CMapiSession(station.Tree())));
    const std::string sent = platform::StationFolder() + "/sent-mail/";
    EXPECT_EQ(Slurp(sent + "1.name"), "emailjob.zip");
    EXPECT_EQ(test::Shell("unzip -Z1 '" + sent + "1.attached' | sort"),
              "STANDARD.PEN\ndeck.job\nnorth wing.plt\nsouth.plt\n");
    EXPECT_EQ(Accounted(), "8|2");
}

struct Failure {
    const char* what;
    std::function<void(Sending&)> arrange;
    std::function<bool(Sending&)> send;
    std::uint32_t message;
};

class FailedSend : public Sending, public testing::WithParamInterface<Failure> {};

/// Once into the accounts, once into the job log alone.
TEST_P(FailedSend, IsToldAndNotRecorded)
{
    for (const bool accounting : {true, false}) {
        station.Tree().SetSettingBool("LOG/ODBCLOGGING", accounting);
        station.Reload();
        GetParam().arrange(*this);
        EXPECT_FALSE(GetParam().send(*this)) << accounting;
    }
    EXPECT_THAT(sink.Numbers(), ElementsAre(GetParam().message, GetParam().message));
    EXPECT_EQ(Accounted(), "");
    const std::string file = ledgerdb::CurrentPeriodFile();
    if (platform::FileExists(file)) {
        EXPECT_THAT(logs::LogFile::Load(file).jobs, IsEmpty());
    }
}

bool SendByProgram(Sending& test)
{
    return test.sender.SendViaModemProgram(test.job, SendCode::TransferProgram, 'C', Method);
}

INSTANTIATE_TEST_SUITE_P(
    Sending, FailedSend,
    testing::Values(
        Failure{"ArchiveCannotBeMade",
                [](Sending& test) {
                    test.UseRecordingProgram(true);
                    // A folder in the archive's place, which nobody may remove.
                    platform::CreateFolders(platform::TempFolder() + "/sjob.zip/kept");
                },
                SendByProgram, 60152},
        Failure{"NoTransferMethod", [](Sending&) {}, SendByProgram, 61905},
        Failure{"ProgramDoesNotStart",
                [](Sending& test) {
                    test.UseRecordingProgram(true);
                    test.station.Values().Transfer.TransferMethodTable[Method].Program =
                        Scratch("no such program");
                },
                SendByProgram, 61901},
        Failure{"SplitFails",
                [](Sending&) {
                    // A file where the disks would go.
                    std::filesystem::create_directories(
                        std::filesystem::path(platform::DriveFolder('B')).parent_path());
                    platform::AppendToFile(platform::DriveFolder('B'), "not a drive");
                },
                [](Sending& test) {
                    return test.sender.SendViaModemProgram(test.job, SendCode::DriveB, 'C', 0);
                },
                61900},
        Failure{"MailProgramFails",
                [](Sending& test) {
                    const auto composer = test::WriteScratch("composer", "#!/bin/sh\nexit 3\n");
                    std::filesystem::permissions(composer, std::filesystem::perms::owner_all);
                    test.station.Tree().SetSettingString("GENERAL/SETTINGS/MAILCOMPOSER", composer);
                },
                [](Sending& test) {
                    return test.sender.SendJobByEmail(test.job,
                                                      shell::CMapiSession(test.station.Tree()));
                },
                0}),
    [](const testing::TestParamInfo<Failure>& info) { return info.param.what; });

/// Whatever stage the operator stops, nothing is left where the job was going, and nothing is told
/// or recorded.
TEST_F(Sending, ACancelledSendLeavesNothingBehind)
{
    UseRecordingProgram(true);
    platform::CreateFolders(platform::DriveFolder('E'));
    struct Case {
        SendCode code;
        int type;
        SendStage stopAt;
        std::string target;
    };
    const std::string temp = platform::TempFolder();
    for (const Case& cancelled : {
             Case{SendCode::TransferProgram, 0, SendStage::Pack, temp + "/sjob.zip"},
             Case{SendCode::TransferProgram, OwnArchiveForm, SendStage::Pack, temp + "/sjob.yza"},
             Case{SendCode::OtherDrive, 0, SendStage::WriteZip, platform::DriveFolder('E')},
             Case{SendCode::DriveA, 0, SendStage::WriteZip, platform::DriveFolder('A')},
             Case{SendCode::DriveA, 0, SendStage::Split, platform::DriveFolder('A')},
         }) {
        const std::string what = fmt::format("code {}, stage {}", static_cast<int>(cancelled.code),
                                             static_cast<int>(cancelled.stopAt));
        station.Values().Transfer.Terminal.Type = cancelled.type;
        sender.WatchStage = [&](SendStage stage) {
            return StageWatch{std::make_unique<platform::CallbackProgress>(
                [stop = stage == cancelled.stopAt](const platform::ProgressState&) {
                    return !stop;
                })};
        };
        EXPECT_FALSE(sender.SendViaModemProgram(job, cancelled.code, 'E', Method)) << what;
        EXPECT_FALSE(platform::FileExists(cancelled.target)) << what;
        if (platform::FolderExists(cancelled.target)) {
            EXPECT_THAT(platform::ListFolder(cancelled.target), IsEmpty()) << what;
        }
        EXPECT_FALSE(platform::FileExists(temp + "/job.zip")) << what;
    }
    EXPECT_FALSE(programs.IsRunning(Method));
    EXPECT_FALSE(
        platform::FileExists(station.Values().Transfer.Terminal.Folder + "/transfer.record"));
    EXPECT_THAT(sink.Numbers(), IsEmpty());
    EXPECT_EQ(Accounted(), "");
}

/// A job printed on another station is booked in the sets of its sheet, on that station's output,
/// and by its paper; this station's own options stay as they are. Into the accounts, then into the
/// job log.
TEST_F(Sending, AJobPrintedOnAnotherStationIsBookedAsItsSheetHasItPrintThere)
{
    station.Values().Printer.Sets = 1;
    records::PrinterOptions sheet = station.Values().Printer;
    sheet.Sets = 3;
    sheet.CalsOutResolution = 200; // the files of that station's output: no measure of the paper
    const SendRecord printed{.kind = ledgerdb::JobKind::MultiMachine,
                             .entry = logs::EntryKind::Printed,
                             .destination = records::Destination::LanStation |
                                            records::Destination::RasterFile,
                             .options = sheet};
    // Three of each sheet, in feet and square feet.
    double feet = 0, squareFeet = 0;
    for (const auto& drawing : job.Drawings()) {
        const double length = drawing->PaperHeight / (records::BaseDpi * 12.0);
        feet += 3 * length;
        squareFeet += 3 * length * drawing->PaperWidth / (records::BaseDpi * 12.0);
    }
    ASSERT_GT(squareFeet, 0);

    RecordSend(station, job, printed);
    EXPECT_EQ(test::Sql(ledgerdb::CurrentPeriodFile(),
                        "select Type, NumberOfSets, NumberOfSheets, PlotterType, "
                        "printf('%.3f', LinearFeetBond) from SetAccounting"),
              fmt::format("12|3|2|65|{:.3f}", feet));

    std::filesystem::remove(ledgerdb::CurrentPeriodFile());
    station.Tree().SetSettingBool("LOG/ODBCLOGGING", false);
    station.Reload();
    station.Values().Printer.Sets = 1;
    RecordSend(station, job, printed);
    const logs::LogFile log = logs::LogFile::Load(ledgerdb::CurrentPeriodFile());
    ASSERT_EQ(log.jobs.size(), 1U);
    EXPECT_EQ(log.jobs[0].Sets, 3U);
    EXPECT_DOUBLE_EQ(log.jobs[0].SquareFeet, squareFeet);
    EXPECT_EQ(station.Values().Printer.Sets, 1);
}

TEST(RemoteSites, AreReadAsTheProfileFunctionsReadThem)
{
    EXPECT_THAT(ReadRemoteSites(Scratch("missing.ini")), IsEmpty());
    const std::string file = test::WriteScratch(
        "ploviweb.ini", "[North Yard]\r\nLocation=Dock 4\r\nNetAddr=yard.example\r\n"
                        "info=\r\nOpen at night.\r\nPhone=not a key here\r\n"
                        "[Quay]\r\nPhone=555 0100\r\n[north yard]\r\nLocation=elsewhere\r\n");
    const std::vector<RemoteSite> sites = ReadRemoteSites(file);
    ASSERT_EQ(sites.size(), 2U);
    EXPECT_EQ(sites[0].location, "Dock 4");
    EXPECT_EQ(sites[0].phone, "?");
    EXPECT_EQ(sites[0].address, "yard.example");
    EXPECT_EQ(sites[0].description, "Open at night.\r\nPhone=not a key here");
    EXPECT_EQ(sites[1].name, "Quay");
    EXPECT_EQ(sites[1].location, "?");
    EXPECT_EQ(sites[1].description, "");
}

} // namespace
} // namespace shopfloor::sending
