#include "platform/files.h"
#include "plotengine/print/job_notice.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace plotengine {
namespace {

TEST(JobNotice, AJobThatCameOutSaysSoInItsFolderForAQueueThatEndsBeforeItHears)
{
    platform::WindowId gone = 0;
    {
        const platform::MessageWindow queue([](auto&) { return 0; });
        gone = queue.Id();
    }
    const platform::MessageWindow open([](auto&) { return 0; });
    for (const platform::WindowId queue : {gone, open.Id()}) {
        for (const bool printed : {true, false}) {
            // The lock goes beside the drawings, the word beside the job.
            const std::string folder = test::Scratch("job").string();
            const std::string drawings = test::Scratch("converted").string();
            platform::CreateFolders(folder);
            platform::CreateFolders(drawings);
            auto notice = std::make_shared<JobNotice>(NoticeTarget{queue, 10624, 1});
            notice->Lock(drawings, folder);
            NoticeHold hold(notice);
            if (printed)
                hold.Printed();
            else
                hold = NoticeHold();
            EXPECT_EQ(platform::FileExists(folder + "/ERQDone.lck"), printed) << queue;
            EXPECT_FALSE(platform::FileExists(drawings + "/ERQLock.lck") ||
                         platform::FileExists(drawings + "/ERQDone.lck"));
            platform::RemoveTree(folder);
            platform::RemoveTree(drawings);
        }
    }
}

} // namespace
} // namespace plotengine
