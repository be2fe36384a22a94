#include "platform/module.h"
#include "station/running_copy.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallationSupport, FindsTheRunningMainProgramByItsTag)
{
    const auto library = platform::Module::Load(test::BinaryPath("libSetupHelp.so").string());
    ASSERT_TRUE(library);
    auto* const find = library->Find<int()>("FindPloviDesk");
    ASSERT_TRUE(find);
    EXPECT_EQ(find(), 0);
    test::RunningCopy program;
    EXPECT_EQ(find(), 1);
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_EQ(find(), 0);
}

} // namespace
