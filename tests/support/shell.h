// Runs the independent tools that judge our output.
#pragma once

#include <filesystem>
#include <string>

namespace test {

struct ShellResult {
    int exitCode = 0;
    std::string output; ///< standard output and standard error
};

/// Runs a command line in the scratch folder.
ShellResult TryShell(const std::string& command);

/// The same, for a command that must succeed: throws otherwise, and returns the output.
std::string Shell(const std::string& command);

/// How many pixels differ between two pictures, by ImageMagick. Throws if their sizes differ.
long DifferingPixels(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace test
