// Where a test finds its files. Each test has an empty scratch folder and an empty station folder
// ($SHOPFLOOR_HOME) of its own; both go when it ends, unless $SHOPFLOOR_KEEP_SCRATCH is set.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

/// A path in the running test's scratch folder.
std::filesystem::path Scratch(std::string_view name = {});

/// A path in the source tree, such as "tests/imaging/decode_vectors.py".
std::filesystem::path SourcePath(std::string_view name);

/// A built program or library in build/bin.
std::filesystem::path BinaryPath(std::string_view name);

/// Writes a scratch file, with its folders, and returns its path.
std::filesystem::path WriteScratch(std::string_view name, std::string_view content);

/// The content of a file. Throws when it cannot be read.
std::string Slurp(const std::filesystem::path& path);

/// Runs the tests, each in its own folders.
int RunAllTests();

} // namespace test
