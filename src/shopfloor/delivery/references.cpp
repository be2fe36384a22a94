#include "shopfloor/delivery/references.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/jobs/job_file.h"

#include <algorithm>

namespace shopfloor::delivery {
namespace {

constexpr std::size_t LongestName = 259;

/// Takes a name off the front of `text`.
void TakeName(std::string_view& text, bool (*belongs)(char), std::vector<std::string>& names)
{
    const std::string_view name(text.begin(), std::ranges::find_if_not(text, belongs));
    text.remove_prefix(name.size());
    if (!name.empty())
        names.push_back(platform::DecodeStoredText(name.substr(0, LongestName)));
}

/// Passes over `keyword` and `more` characters, if the text begins with it.
bool Skip(std::string_view& text, std::string_view keyword, std::size_t more = 0)
{
    if (!platform::StartsWithNoCase(text, keyword))
        return false;
    text.remove_prefix(std::min(keyword.size() + more, text.size()));
    return true;
}

} // namespace

std::vector<std::string> CollectBatchCopyFiles(std::string_view batch)
{
    std::vector<std::string> names;
    const auto isInName = [](char c) { return !platform::IsSpace(c); };
    while (!batch.empty()) {
        if (Skip(batch, "\ncopy "))
            TakeName(batch, isInName, names);
        else
            batch.remove_prefix(1);
    }
    return names;
}

std::vector<std::string> CollectParReferences(std::string_view parameters)
{
    // What follows a keyword has a fixed width.
    constexpr std::size_t Equals = std::string_view(" = ").size();
    constexpr std::size_t IndexAndEquals = std::string_view("01] = ").size();
    std::vector<std::string> names;
    const auto isInName = [](char c) { return c >= ' ' && c <= 'z'; };
    while (!parameters.empty()) {
        if (Skip(parameters, "metafile", Equals) ||
            Skip(parameters, "reference_file[", IndexAndEquals))
            TakeName(parameters, isInName, names);
        else
            parameters.remove_prefix(1);
    }
    return names;
}

std::vector<std::string> FilesReferredToBy(const std::string& parameterFile)
{
    const std::string batch = platform::WithExtension(parameterFile, ".BAT");
    const std::string& source = platform::FileExists(batch) ? batch : parameterFile;
    if (!platform::CanReadFile(source))
        return {};
    const std::string text = platform::ReadTextFile(source);
    auto files = source == batch ? CollectBatchCopyFiles(text) : CollectParReferences(text);
    for (std::string& file : files)
        file = jobs::ResolveRelativePath(file, parameterFile);
    return files;
}

} // namespace shopfloor::delivery
