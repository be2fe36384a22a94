#include "platform/log.h"
#include "platform/messenger.h"
#include "support/folders.h"
#include "support/recording_sink.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

TEST(Messenger, ABoxThatNobodySeesIsLoggedAndAnswered)
{
    EXPECT_EQ(Ask({60096, "Make a\npen set?"}, Buttons::YesNo), Answer::Yes);
    EXPECT_EQ(Ask("Delete everything?", Buttons::YesNo, Icon::Warning), Answer::Ok);
    EXPECT_EQ(Ask("Try again?", Buttons::RetryCancel), Answer::Cancel);
    EXPECT_THAT(test::Slurp(LogPath()),
                testing::HasSubstr("(60096) Make a pen set? [answered Yes]\n"));
}

TEST(Messenger, UnattendedModeBypassesTheSinkWhileItLasts)
{
    test::RecordingSink sink({Answer::No});
    {
        const ScopedUnattended unattended;
        EXPECT_EQ(Ask("first", Buttons::YesNo), Answer::Yes);
    }
    EXPECT_EQ(Ask("second", Buttons::YesNo), Answer::No);
    EXPECT_THAT(sink.Texts(), testing::ElementsAre("second"));
}

} // namespace
} // namespace platform
