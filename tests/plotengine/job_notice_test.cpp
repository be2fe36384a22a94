#include "platform/files.h"
#include "plotengine/print/job_notice.h"
#include "support/folders.h"

#include <gtest/gtest.h>

namespace plotengine {
namespace {

TEST(JobNotice, AJobThatCameOutWhenItsQueueWasGoneSaysSoInItsFolder)
{
    platform::WindowId gone = 0;
    {
        const platform::MessageWindow queue([](auto&) { return 0; });
        gone = queue.Id();
    }
    const platform::MessageWindow open([](auto&) { return 0; });
    struct Case {
        platform::WindowId queue;
        bool printed;
        bool marked;
    };
    for (const Case& test :
         {Case{gone, true, true}, Case{gone, false, false}, Case{open.Id(), true, false}}) {
        const std::string folder = test::Scratch("job").string();
        platform::CreateFolders(folder);
        auto notice = std::make_shared<JobNotice>(NoticeTarget{test.queue, 10624, 1});
        notice->Lock(folder);
        NoticeHold hold(notice);
        if (test.printed)
            hold.Printed();
        else
            hold = NoticeHold();
        EXPECT_EQ(platform::FileExists(folder + "/ERQDone.lck"), test.marked)
            << test.queue << " " << test.printed;
        EXPECT_FALSE(platform::FileExists(folder + "/ERQLock.lck"));
        platform::RemoveTree(folder);
    }
}

} // namespace
} // namespace plotengine
