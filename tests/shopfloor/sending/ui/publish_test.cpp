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

#include <QSignalSpy>
#include <gmock/gmock.h>

namespace shopfloor::sending {
namespace {

TEST(PublishingTheJob, PacksItForTheWebProjectAndRecordsOnlyWhatWasStored)
{
    for (const platform::Guid& clsid :
         {webproject::CLSID_KesterlySession, webproject::CLSID_KesterlyTransfer})
        platform::RegistryKey(platform::RegistryRoot::ClassesRoot,
                              "CLSID\\" + clsid.ToBracedString() + "\\InprocServer32")
            .WriteString("", test::BinaryPath("libWebProjectStore.so").string());
    const std::string store = platform::JoinPath(platform::StationFolder(), "webproject");
    platform::CreateFolders(store + "/Bridge");

    test::RecordingSink sink;
    shell::Station station;
    station.Tree().SetSettingBool("LOG/LOGGING", true);
    station.Tree().SetSettingBool("LOG/ODBCLOGGING", true);
    station.Reload();
    shell::MainFrame frame{station};
    SendFeature& feature = SendFeature::Of(frame.GetWorkspace());
    feature.FillOutOrderForm = [&feature](jobs::JobWindow& window, const std::string&,
                                          const PendingSend& pending, int command) {
        feature.SendJob(window, pending, command);
    };
    auto& publisher = webproject::WebProjectFeature::Of(frame.GetWorkspace());
    QSignalSpy ended{&publisher, &webproject::WebProjectFeature::TransferEnded};

    jobs::JobWindow& window = jobs::JobFeature::Of(frame.GetWorkspace()).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    window.GetJob().Save(test::Scratch("deck.job"));
    ASSERT_TRUE(window.Commands().Run(cmd::PublishJobToWebProject));
    ASSERT_TRUE(ended.count() > 0 || ended.wait(20'000));
    ASSERT_TRUE(ended.takeFirst().at(0).toBool());
    EXPECT_EQ(test::Shell("unzip -Z1 '" + store + "/Bridge/deck.zip' | sort"),
              "STANDARD.PEN\ndeck.job\nplan.plt\n");
    EXPECT_EQ(test::Sql(ledgerdb::CurrentPeriodFile(), "select distinct Type from SetAccounting"),
              "13");
}

} // namespace
} // namespace shopfloor::sending
