#include "shopfloor/render/job_walk.h"

#include "shopfloor/jobs/job_context.h"
#include "shopfloor/settings/configuration.h"

#include <gmock/gmock.h>

namespace shopfloor::render {
namespace {

using records::Image;

/// Drawings a (with members a1, a2), b and c (with member c1).
class JobWalk : public testing::Test {
protected:
    JobWalk()
    {
        for (const char* name : {"a", "a1", "a2", "b", "c", "c1"}) {
            auto drawing = std::make_unique<Image>();
            drawing->FileName = name;
            const bool member = std::string_view(name).size() > 1;
            named[name] = &job.Insert(
                std::move(drawing), member ? jobs::Place::MemberOf(*named[std::string(1, name[0])])
                                           : jobs::Place::Last());
        }
    }

    std::string Walk(std::string from, bool forward) const
    {
        std::string visited;
        for (const Image* at = named.at(from); at;
             at = forward ? NextImageOrSubImage(job, *at) : PreviousJobImage(job, *at))
            visited += at->FileName + " ";
        return visited;
    }

    Configuration configuration = Configuration::Start();
    jobs::JobContext context{configuration};
    jobs::Job job{context};
    std::map<std::string, Image*> named;
};

TEST_F(JobWalk, GoesOnThroughMembersAndBackOverThem)
{
    EXPECT_EQ(Walk("a", true), "a a1 a2 b c c1 ");
    EXPECT_EQ(Walk("c1", false), "c1 c b a ");
    EXPECT_EQ(Walk("a2", false), "a2 a1 a ");
}

} // namespace
} // namespace shopfloor::render
