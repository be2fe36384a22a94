#include "basekit/basekit.h"
#include "basekit/daytime.h"
#include "basekit/utc_clock.h"
#include "platform/tcp.h"

#include <gmock/gmock.h>
#include <netinet/in.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using basekit::UtcClock;
using namespace platform;

constexpr std::string_view GoodReply = "\n53347 04-12-08 17:31:11 00 0 0 512.3 UTC *\n";

RegistryKey Key()
{
    return {RegistryRoot::LocalMachine, R"(SOFTWARE\Quorrel\Hollenby\UTC)"};
}

std::jthread AnswerOnce(TcpListener& listener, std::string_view reply)
{
    return std::jthread([&listener, reply] { listener.Accept(60s).value().Send(reply); });
}

void UseServer(UtcClock& clock, const TcpListener& listener)
{
    clock.SetServerHost(TcpListener::ThisMachineOnly);
    clock.SetServerPort(listener.Port());
}

bool IsServerTime(TimePoint time)
{
    const auto told =
        FromUtc({.year = 2004, .month = 12, .day = 8, .hour = 17, .minute = 31, .second = 11});
    return time >= *told && time < *told + 5min;
}

TEST(Daytime, RejectsRepliesThatCannotBeTrusted)
{
    EXPECT_TRUE(basekit::ParseDaytimeReply("1\x80"
                                           "2004-12-08\t17:31:11.5 a b 1"));
    for (const char* reply :
         {"1 04-12-08 17:31:11 00 0 2", "1 04-12-08 17:31:11 00 0 3x", "1 04/12/08 17:31:11 00 0 0",
          "1 04-12-08 17:31:11 00 0", "1 04-13-08 17:31:11 00 0 0", "1 04-12-08 99:31:11 00 0 0",
          "1 04-65548-08 17:31:11 00 0 0", "Wed Dec  8 17:31:11 2004 UTC", ""})
        EXPECT_FALSE(basekit::ParseDaytimeReply(reply)) << reply;
}

TEST(UtcClock, TakesTheServersTimeAndKeepsItForTheNextStart)
{
    {
        TcpListener listener;
        const auto server = AnswerOnce(listener, GoodReply);
        UtcClock clock(60s);
        UseServer(clock, listener);
        EXPECT_TRUE(IsServerTime(clock.Read().time));
    }
    EXPECT_THAT(
        *Key().ReadString("UTC"),
        testing::MatchesRegex("UTC = 2004-12-8-17-31-11-[0-9]+ System = [0-9]+(-[0-9]+){6}"));

    // The library has a clock of its own, which finds the server gone.
    FileTime time;
    EXPECT_EQ(GetUTCTimeAsFileTime(&time, true), 1);
    EXPECT_TRUE(IsServerTime(*FromFileTime(time)));
    SystemTime calendar;
    EXPECT_EQ(GetUTCTime(&calendar, false), 1);
    EXPECT_EQ(calendar.year, 2004);
}

TEST(UtcClock, MeasuresOnceADayAndSurvivesASilentOrSickServer)
{
    TcpListener listener;
    UtcClock clock(200ms);
    UseServer(clock, listener);
    EXPECT_FALSE(clock.Read().corrected);
    EXPECT_TRUE(listener.Accept(60s));
    EXPECT_FALSE(clock.Read().corrected);
    EXPECT_FALSE(listener.Accept(0ms));

    const auto server = AnswerOnce(listener, "53347 04-12-08 17:31:11 00 0 2 512.3 UTC *");
    EXPECT_FALSE(clock.Read(true).corrected);
    EXPECT_FALSE(Key().Read("UTC"));
}

TEST(UtcClock, AStoredMeasurementOfAnotherDayIsRenewed)
{
    Key().WriteString("UTC", "UTC = 2001-1-1-1-0-0-0 System = 2001-1-1-0-0-0");
    EXPECT_FALSE(UtcClock().Read().corrected);
    Key().WriteString("UTC", "UTC = 2001-1-1-1-0-0-0 System = 2001-1-1-0-0-0-0");
    EXPECT_GT(UtcClock().Read().time, Now() + 55min);

    TcpListener listener;
    const auto server = AnswerOnce(listener, GoodReply);
    Key().WriteString("TimeServer", TcpListener::ThisMachineOnly);
    Key().WriteDword("TimeServerPort", listener.Port());
    Key().WriteDword("CheckedDay", 32);
    EXPECT_TRUE(IsServerTime(UtcClock(60s).Read().time));
    EXPECT_FALSE(UtcClock().SetServerHost(std::string(2048, 'h')));
}

TEST(Ping, ReachesADottedAddressThatHasNoName)
{
    char text[16] = "?";
    std::uint32_t address = 1, milliseconds = 1;
    EXPECT_FALSE(Ping("", text, &address, &milliseconds));
    EXPECT_STREQ(text, "");
    EXPECT_EQ(address + milliseconds, 0u);

    const bool allowed = Descriptor(socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP)) ||
                         Descriptor(socket(AF_INET, SOCK_RAW, IPPROTO_ICMP));
    EXPECT_EQ(Ping("127.9.8.7", text, &address, &milliseconds), allowed);
    EXPECT_STREQ(text, "127.9.8.7");
    EXPECT_EQ(address, htonl(0x7F090807));
}

} // namespace
