#include "controllerlink/lpd_connection.h"
#include "peers/controller/lpd_server.h"
#include "support/folders.h"

#include <gmock/gmock.h>

#include <future>
#include <random>

namespace controllerlink {
namespace {

using peers::LpdFault;

std::string Noise(std::size_t size)
{
    std::string bytes(size, '\0');
    std::ranges::generate(bytes, std::minstd_rand());
    return bytes;
}

class Lpd : public testing::Test {
protected:
    void Stream(std::string_view data, std::size_t blockSize)
    {
        LpdConnection connection(job_);
        for (std::size_t at = 0; at < data.size(); at += blockSize)
            connection.WriteText(data.substr(at, blockSize));
        connection.Finish();
    }

    /// A second job fails the test.
    std::promise<peers::LpdDelivery> delivered_;
    peers::LpdServer server_{0, [this](const auto& job) { delivered_.set_value(job); }};
    LpdJob job_{.address = "LOCALHOST", .port = server_.Port()};
};

TEST_F(Lpd, MoreThanTheSocketAndTheQueueHoldArrivesWholeAtASlowListener)
{
    server_.SetFault(LpdFault::Slow);
    const std::string data = Noise(8 << 20);
    Stream(data, 10007);

    const auto job = delivered_.get_future().get();
    EXPECT_EQ(job.queue, "KLV");
    EXPECT_THAT(
        job.controlFile,
        testing::MatchesRegex("H[^.]+\nPPlovidesk\nfdfA000[^.]+\nUdfA000[^.]+\nNPloviDesk job\n"));
    EXPECT_EQ(job.announcedSize, 0u);
    EXPECT_TRUE(job.data == data);
}

TEST_F(Lpd, AFileIsAnnouncedWithItsSize)
{
    const std::string data = Noise(200000);
    SendFileByLpd(job_, test::WriteScratch("job", data));
    const auto job = delivered_.get_future().get();
    EXPECT_EQ(job.announcedSize, data.size());
    EXPECT_TRUE(job.data == data);
}

TEST_F(Lpd, EveryRefusalAndDropIsAFailure)
{
    for (const LpdFault fault : {LpdFault::RefuseJob, LpdFault::DropLine, LpdFault::RefuseData}) {
        server_.SetFault(fault);
        EXPECT_THROW(Stream("short", 5), LpdError);
        EXPECT_THROW(Stream(Noise(1 << 20), 1000), LpdError);
    }
    job_.port = platform::TcpListener().Port();
    EXPECT_THAT([&] { Stream("", 1); },
                testing::ThrowsMessage<LpdError>(testing::StrEq("Connection to device failed")));
}

TEST_F(Lpd, AnAbandonedJobIsNotTakenForAWholeOne)
{
    LpdConnection(job_).WriteText("half");
    Stream("whole", 5);
    EXPECT_EQ(delivered_.get_future().get().data, "whole");
}

} // namespace
} // namespace controllerlink
