// Writes the reference sheet as STEM.plt (HP-GL/2), STEM.ps and STEM.juv.
#include "platform/files.h"
#include "reference/reference_sheet.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view Usage =
    "Usage: make_reference_sheet [--one-pen] [--segments TIMES] STEM [LENGTH]\n"
    "  LENGTH  in multiples of 44 inches, at the same density\n"
    "  TIMES   the segments of that length, times this, on the same paper\n"
    "  --one-pen  pen 1 alone, selected once before the first segment\n";

std::optional<double> Multiple(std::string_view text)
{
    constexpr double least = 0.05;
    constexpr double most = 1000;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= least) ||
        !(value <= most))
        return std::nullopt;
    return value;
}

/// Nothing when the arguments make no sheet.
std::optional<std::pair<std::string, bench::SheetKind>> Arguments(int argc, char** argv)
{
    bench::SheetKind kind;
    std::optional<std::string> stem;
    bool lengthGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::optional<double> value;
        if (argument == "--one-pen") {
            kind.onePen = true;
            continue;
        }
        if (argument == "--segments") {
            if (++i == argc || !(value = Multiple(argv[i])))
                return std::nullopt;
            kind.segments = *value;
        } else if (!stem) {
            stem = argument;
        } else if (!lengthGiven && (value = Multiple(argument))) {
            kind.length = *value;
            lengthGiven = true;
        } else {
            return std::nullopt;
        }
    }
    if (!stem || stem->starts_with('-'))
        return std::nullopt;
    return std::pair{*stem, kind};
}

} // namespace

int main(int argc, char** argv)
{
    const auto arguments = Arguments(argc, argv);
    if (!arguments) {
        std::cerr << Usage;
        return 2;
    }
    try {
        const auto& [stem, kind] = *arguments;
        platform::ReplaceFile(stem + ".plt", bench::ReferenceSheetHpgl(kind));
        platform::ReplaceFile(stem + ".ps", bench::ReferenceSheetPostScript(kind));
        platform::ReplaceFile(stem + ".juv", bench::ReferenceSheetVectorCode(kind));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
