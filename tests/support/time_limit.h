// Every test has a time limit of its own, well inside the one that ctest sets for its process: a
// test that runs past it is stopped with a message that names it and the stand-ins that it was
// dealing with, and so fails in seconds instead of hanging until ctest kills it. The limit is
// $SHOPFLOOR_TEST_TIME_LIMIT seconds, which ctest sets from shopfloor_test's TIME_LIMIT, or two
// minutes.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test {

/// The listener that RunAllTests installs.
testing::TestEventListener* NewTimeLimit();

/// Names something that the running test depends on, such as a stand-in, while it lives: a test
/// stopped by its time limit lists what was noted.
class TimeLimitNote {
public:
    explicit TimeLimitNote(std::string what);
    TimeLimitNote(const TimeLimitNote&) = delete;
    TimeLimitNote& operator=(const TimeLimitNote&) = delete;
    ~TimeLimitNote();

private:
    std::string what_;
};

} // namespace test
