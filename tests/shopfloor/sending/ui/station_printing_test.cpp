#include "../../jobs/samples.h"
#include "platform/files.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/sending/ui/send_feature.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"
#include "support/private_lan.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace shopfloor::sending {
namespace {

using testing::ElementsAre;

shell::StationOptions WithPrivateLan()
{
    test::WritePrivateLanLink();
    return {.lanLinkLibrary = shell::LanLink::LibraryName};
}

class StationPrintingTest : public testing::Test {
protected:
    test::RecordingSink sink;
    shell::Station station{WithPrivateLan()};
    shell::MainFrame frame{station};
    shell::Workspace& workspace = frame.GetWorkspace();
    SendFeature& feature = SendFeature::Of(workspace);
};

TEST_F(StationPrintingTest, ARememberedStationThatIsGoneGetsNothing)
{
    ASSERT_NE(station.Lan(), nullptr);
    records::StationRecord gone;
    gone.Address = 0x0100007F;
    gone.StationName = "PLOTB";
    gone.QueueName = "Shared";
    const std::vector<std::uint8_t> stored = records::Encode(gone);
    std::ranges::copy(stored, station.Values().Print.DefaultNetworkPrinter.begin());
    output::PrintFeature& printing = output::PrintFeature::Of(workspace);
    station.Values().Print.DefaultPrinter = static_cast<int>(records::Destination::LanStation);
    ASSERT_EQ(printing.Selected(), records::Destination::LanStation);

    jobs::JobWindow& window = jobs::JobFeature::Of(workspace).GetCurrentJobView();
    window.GetJob().AddFile(jobs::Plot("plan.plt"));
    feature.Stations().PrintToRememberedStation(window);
    EXPECT_THAT(sink.Numbers(), ElementsAre(61904));
    EXPECT_NE(printing.Selected(), records::Destination::LanStation);
    // No command of a station that the table does not hold can run.
    EXPECT_FALSE(window.Commands().IsEnabled(36101));
}

} // namespace
} // namespace shopfloor::sending
