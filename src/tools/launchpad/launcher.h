// Starts the workstation's programs: the print host where one is wanted, then the job program.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace launchpad {

/// The program's exit code.
enum class LaunchResult {
    Started = 0,
    NoPartnerKey = 1,
    NoCommonFolder = 2,
    NoPrintHost = 3,
    JobProgramFailed = 4,
};

struct LaunchOptions {
    std::string printHost = "plotter";
    std::string jobProgram = "ShopFloor";
    /// How long the print host may take to appear.
    std::chrono::milliseconds hostPatience = std::chrono::seconds(60);
};

/// Passes `arguments` to the job program, and does not wait for it. A program that does not start
/// is told to the operator.
[[nodiscard]] LaunchResult Launch(const std::vector<std::string>& arguments,
                                  const LaunchOptions& options = {});

} // namespace launchpad
