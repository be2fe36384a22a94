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

/// What the HTML 4 parser of libxml2 says of a page, each complaint with the line it points into;
/// nothing for a sound page. NOBR, which browsers know, is no element of HTML 4: the parser's word
/// on it is left out. Throws when the parser is not installed.
std::string HtmlParserComplaints(const std::filesystem::path& page);

/// How many pixels differ between two pictures, by ImageMagick. Throws if their sizes differ.
long DifferingPixels(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace test
