#include "platform/dde.h"
#include "shopfloor/shell/dde_command.h"
#include "shopfloor/shell/single_instance.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace shopfloor::shell {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// A running copy that is printing a queue: it leaves what arrives waiting until the work is done.
class SecondStart : public testing::Test {
protected:
    const platform::MessageWindow frame{[](const platform::WindowMessage&) { return 0; },
                                        platform::MainFrameTag};
    std::vector<std::string> ran;
    platform::DdeServer server{
        DdeServiceName, DdeTopic, {.execute = [this](platform::WindowId, const std::string& text) {
            ran.push_back(text);
            return std::int64_t(1);
        }}};
    const test::RecordingSink boxes;
};

TEST_F(SecondStart, HandsItsFilesToABusyCopyOnceAndSaysTheyAreTakenLater)
{
    const CommandLine line{.empty = false, .files = {{"/plots/a.plt"}, {"/plots/b.plt"}}};
    EXPECT_EQ(MeetRunningCopy(line, 100ms), StartKind::HandedOver);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_THAT(boxes.Texts()[0], HasSubstr("takes these files when its work is done"));
    EXPECT_THAT(boxes.Texts()[0], HasSubstr("/plots/a.plt\n/plots/b.plt"));

    // The work is over.
    EXPECT_EQ(server.Window().Dispatch(), 2);
    EXPECT_THAT(ran, ElementsAre(HasSubstr("a.plt"), HasSubstr("b.plt")));
}

TEST_F(SecondStart, ThatEndsABusyCopySaysThatItEndsWhenItsWorkIsDone)
{
    EXPECT_EQ(MeetRunningCopy({.empty = false, .endRunningCopy = true}, 100ms),
              StartKind::HandedOver);
    EXPECT_THAT(boxes.Texts(), ElementsAre(HasSubstr("ends when its work is done")));
    EXPECT_EQ(server.Window().Dispatch(), 1);
    EXPECT_THAT(ran, ElementsAre(HasSubstr("close")));
}

} // namespace
} // namespace shopfloor::shell
