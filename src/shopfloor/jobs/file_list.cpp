#include "shopfloor/jobs/file_list.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "shopfloor/jobs/job_file.h"

namespace shopfloor::jobs {

std::vector<std::string> ReadListFile(const std::string& path)
{
    std::vector<std::string> files;
    for (const std::string& line :
         platform::Lines(platform::DecodeStoredText(platform::ReadTextFile(path)))) {
        const std::vector<std::string> words = platform::SplitCommandLine(line);
        if (words.empty())
            continue;
        const bool isMove = words.size() > 1 && platform::EqualsNoCase(words[0], "move");
        files.push_back(ResolveRelativePath(
            isMove ? words[1] : std::string(platform::Trim(line, " \t\"")), path));
    }
    return files;
}

} // namespace shopfloor::jobs
