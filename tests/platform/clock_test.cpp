#include "child_process.h"
#include "platform/clock.h"

#include <cmath>

namespace platform {
namespace {

constexpr SystemTime Wednesday = {2004, 12, 3, 8, 17, 31, 11, 250};

TEST(Clock, FileTimes)
{
    EXPECT_EQ(ToFileTime(FromUnixSeconds(0)).ticks, 116'444'736'000'000'000u);
    EXPECT_EQ(ToUnixSeconds(*FromUtc(Wednesday)), 1'102'527'071);
    EXPECT_EQ(ToUtc(*FromFileTime(ToFileTime(*FromUtc(Wednesday)))), Wednesday);
    EXPECT_EQ(ToUtc(*FromFileTime({0})), (SystemTime{1601, 1, 1, 1}));
    EXPECT_FALSE(FromFileTime({1ull << 63}));
}

TEST(Clock, RefusesWhatIsNoCalendarTime)
{
    for (const SystemTime& time : {SystemTime{},
                                   {2004, 13, 0, 1},
                                   {2004, 257, 0, 1},
                                   {1900, 2, 0, 29},
                                   {2004, 1, 0, 1, 24},
                                   {1600, 1, 0, 1}})
        EXPECT_FALSE(FromUtc(time)) << time.year << "-" << time.month;
}

TEST(Clock, OleDates)
{
    const std::pair<double, SystemTime> cases[] = {{0, {1899, 12, 6, 30}},
                                                   {-1.25, {1899, 12, 5, 29, 6}},
                                                   {38329.75, {2004, 12, 3, 8, 18}},
                                                   {-657434, {100, 1, 5, 1}}};
    for (const auto& [date, time] : cases) {
        EXPECT_EQ(ToOleDate(time), date);
        EXPECT_EQ(FromOleDate(date), time) << date;
    }
    EXPECT_EQ(FromOleDate(38328.9999999), (SystemTime{2004, 12, 3, 8}));
    for (const double date : {-657435.0, 2958466.0, 1e300, std::nan("")})
        EXPECT_FALSE(FromOleDate(date)) << date;
}

TEST(Clock, LocalTimeFollowsTheZoneAndItsSummerTime)
{
    test::ChildProcess child([] {
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        EXPECT_EQ(FormatTime(ToLocal(*FromUtc(Wednesday)), "%a %d %b %H:%M"), "Wed 08 Dec 18:31");
        EXPECT_EQ(FromLocal({2004, 7, 0, 1, 2}), FromUtc({2004, 7, 0, 1, 0}));
    });
    EXPECT_TRUE(child.Succeeds());
}

} // namespace
} // namespace platform
