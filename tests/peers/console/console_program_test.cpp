#include "peers/console/console_program.h"

#include <gtest/gtest.h>

namespace peers {
namespace {

TEST(ConsoleProgram, TakesOptionsInPairsAndRefusesAMissingValue)
{
    std::string first = "--jobs", second = "a folder", third = "--trays";
    std::vector<char*> words = {first.data(), second.data(), third.data()};
    std::vector<std::pair<std::string, std::string>> taken;
    const auto take = [&](std::string_view option, const std::string& value) {
        taken.emplace_back(option, value);
    };

    TakeOptions(std::span(words).first(2), "usage", take);
    EXPECT_EQ(taken, (std::vector<std::pair<std::string, std::string>>{{"--jobs", "a folder"}}));
    EXPECT_THROW(TakeOptions(words, "usage", take), platform::Error);
}

TEST(ConsoleProgram, ANumberOptionTakesOnlyWhatItsTypeHolds)
{
    EXPECT_EQ(OptionNumber<std::uint16_t>("--lpd-port", "65535"), 65535);
    EXPECT_EQ(OptionNumber<int>("--memory", "0"), 0);
    for (const char* value : {"-1", "65536", "", "12x", "port"})
        EXPECT_THROW(static_cast<void>(OptionNumber<std::uint16_t>("--lpd-port", value)),
                     platform::Error)
            << value;
}

TEST(ConsoleProgram, AFailureIsPrintedAndEndsTheProgramWithAnError)
{
    std::string name = "program", word = "--x";
    char* argv[] = {name.data(), word.data()};
    std::vector<std::string> seen;
    EXPECT_EQ(RunConsoleProgram(2, argv,
                                [&](std::span<char*> arguments) {
                                    for (char* argument : arguments)
                                        seen.emplace_back(argument);
                                }),
              EXIT_SUCCESS);
    EXPECT_EQ(seen, std::vector<std::string>{"--x"});

    testing::internal::CaptureStderr();
    EXPECT_EQ(RunConsoleProgram(2, argv,
                                [](std::span<char*>) { throw platform::Error("It went wrong."); }),
              EXIT_FAILURE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "It went wrong.\n");
}

} // namespace
} // namespace peers
