#include "../../jobs/samples.h"
#include "ledgerdb/client/period.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/sending/ui/send_feature.h"
#include "shopfloor/sending/ui/send_ids.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "shopfloor/webproject/ui/web_project_feature.h"
#include "shopfloor/webproject/web_project_servers.h"
#include "support/recording_sink.h"
#include "support/sqlite.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <gmock/gmock.h>

namespace shopfloor::sending {
namespace {

/// A job window of the main frame whose sends skip the order form, and the folder-backed web
/// project with the projects "Archive" and "Bridge"; the job is logged into the accounting
/// database.
class PublishingTheJob : public testing::Test {
protected:
    PublishingTheJob()
    {
        for (const platform::Guid& clsid :
             {webproject::CLSID_KesterlySession, webproject::CLSID_KesterlyTransfer})
            platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                                  "CLSID\\" + clsid.ToBracedString() + "\\InprocServer32")
                .WriteString("", test::BinaryPath("libWebProjectStore.so").string());
        platform::CreateFolders(store + "/Archive");
        platform::CreateFolders(store + "/Bridge");
        station.Tree().SetSettingBool("LOG/LOGGING", true);
        station.Tree().SetSettingBool("LOG/ODBCLOGGING", true);
        station.Reload();
        feature.FillOutOrderForm = [this](jobs::JobWindow& form, const std::string&,
                                          const PendingSend& pending,
                                          int command) { feature.SendJob(form, pending, command); };
        window.GetJob().AddFile(jobs::Plot("plan.plt"));
        window.GetJob().Save(test::Scratch("deck.job"));
    }

    /// Until the web project's answer has been taken in; gives whether it stored the job.
    bool Stored()
    {
        EXPECT_TRUE(ended.count() > 0 || ended.wait(20'000));
        return !ended.isEmpty() && ended.takeFirst().at(0).toBool();
    }

    /// The kinds of the accounted sends, or nothing when nothing was logged at all.
    static std::string Recorded()
    {
        const std::string file = ledgerdb::CurrentPeriodFile();
        return platform::FileExists(file)
                   ? test::Sql(file, "select distinct Type from SetAccounting")
                   : "";
    }

    /// The files of the one archive in the project, "name of the archive: its files".
    std::string ArchiveIn(const std::string& project) const
    {
        return test::Shell(
            "cd '" + store + "/" + project + "' && for a in $(ls | grep '[.]zip$'); do " +
            "printf '%s:' \"$a\"; unzip -Z1 \"$a\" | LC_ALL=C sort | tr '\\n' ' '; done");
    }

    /// The job archives in the station's temporary folder.
    static std::vector<platform::FileInfo> ArchivesLeft()
    {
        return platform::ListFolder(platform::TempFolder(), "*.zip", platform::Listing::Files);
    }

    /// The job's archive as the web project should hold it: under the job's time-stamped name.
    static inline const std::string Archived =
        "[A-Z0-9_]+_DECK_[0-9-]{10}_[0-9-]{8}\\.zip:[A-Z0-9_]+_DECK_[0-9-]{10}_[0-9-]{8}\\.JOB "
        "STANDARD\\.PEN plan\\.plt ";

    const std::string store = platform::JoinPath(platform::StationFolder(), "webproject");
    test::RecordingSink sink;
    shell::Station station;
    shell::MainFrame frame{station};
    SendFeature& feature = SendFeature::Of(frame.GetWorkspace());
    webproject::WebProjectFeature& publisher =
        webproject::WebProjectFeature::Of(frame.GetWorkspace());
    QSignalSpy ended{&publisher, &webproject::WebProjectFeature::TransferEnded};
    jobs::JobWindow& window = jobs::JobFeature::Of(frame.GetWorkspace()).GetCurrentJobView();
};

TEST_F(PublishingTheJob, PacksItForTheNewestProjectAndRecordsWhatWasStored)
{
    ASSERT_TRUE(window.Commands().Run(cmd::PublishJobToWebProject));
    ASSERT_TRUE(Stored());
    EXPECT_THAT(ArchiveIn("Bridge"), testing::MatchesRegex(Archived));
    EXPECT_EQ(Recorded(), "13");
    EXPECT_THAT(station.Values().Kesterly.Projects, testing::ElementsAre("Bridge"));
    EXPECT_THAT(ArchivesLeft(), testing::IsEmpty());
}

TEST_F(PublishingTheJob, AJobWhoseWindowClosedBeforeTheWebProjectAnsweredIsBookedAllTheSame)
{
    window.GetJob().AddFile(jobs::Plot("elevation.plt"));
    ASSERT_TRUE(window.Commands().Run(cmd::PublishJobToWebProject));
    // The answer is taken in on the next turn of the event loop, after the window has gone. It
    // goes as the workspace closes it, so that the workspace's commands, which look at its
    // windows as they refresh, hold no window that has gone.
    const QPointer<jobs::JobWindow> closed(&window);
    frame.GetWorkspace().Discard(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closed.isNull());
    ASSERT_TRUE(Stored());
    EXPECT_EQ(test::Sql(ledgerdb::CurrentPeriodFile(),
                        "select Type, NumberOfSheets, Project from SetAccounting"),
              "13|2|deck.job");
}

TEST_F(PublishingTheJob, APublishConfirmedAfterJobLoggingWasSwitchedOffIsNotBooked)
{
    ASSERT_TRUE(window.Commands().Run(cmd::PublishJobToWebProject));
    // The operator switches job logging off before the web project has answered.
    station.Tree().SetSettingBool("LOG/LOGGING", false);
    station.Reload();
    ASSERT_TRUE(Stored());
    EXPECT_THAT(ArchiveIn("Bridge"), testing::MatchesRegex(Archived));
    EXPECT_FALSE(platform::FileExists(ledgerdb::CurrentPeriodFile()));
}

TEST_F(PublishingTheJob, APublishThatTheWebProjectRefusedIsNeitherLoggedNorAccounted)
{
    std::filesystem::remove_all(store + "/Archive");
    std::filesystem::remove_all(store + "/Bridge");
    ASSERT_TRUE(window.Commands().Run(cmd::PublishJobToWebProject));
    EXPECT_FALSE(Stored());
    EXPECT_THAT(sink.Numbers(), testing::Contains(63890));
    // Neither an accounting row nor a job-log entry.
    EXPECT_FALSE(platform::FileExists(ledgerdb::CurrentPeriodFile()));
    EXPECT_TRUE(station.Values().Kesterly.Projects.empty());
    EXPECT_THAT(ArchivesLeft(), testing::IsEmpty());
}

TEST_F(PublishingTheJob, WithoutTheWebProjectNothingIsRecordedAndNoArchiveStays)
{
    platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                          "CLSID\\" + webproject::CLSID_KesterlySession.ToBracedString() +
                              "\\InprocServer32")
        .WriteString("", test::Scratch("absent.so").string());
    ASSERT_TRUE(window.Commands().Run(cmd::PublishJobToWebProject));
    EXPECT_THAT(sink.Numbers(), testing::Contains(63885));
    EXPECT_EQ(Recorded(), "");
    EXPECT_THAT(ArchivesLeft(), testing::IsEmpty());
}

TEST_F(PublishingTheJob, AnUpdateGoesToTheProjectUsedLastOrNowhere)
{
    station.Values().Kesterly = {.Projects = {"Bridge", "Archive"}, .LastProject = 1};
    feature.SendJob(window, {.code = SendCode::WebProjectUpdate}, -1);
    ASSERT_TRUE(Stored());
    EXPECT_THAT(ArchiveIn("Archive"), testing::MatchesRegex(Archived));
    EXPECT_EQ(ArchiveIn("Bridge"), "");

    // A last-used index that names no project: the web project is asked for none.
    station.Values().Kesterly.LastProject = 2;
    feature.SendJob(window, {.code = SendCode::WebProjectUpdate}, -1);
    EXPECT_FALSE(Stored());
    EXPECT_EQ(ArchiveIn("Bridge"), "");
}

} // namespace
} // namespace shopfloor::sending
