#include "shopfloor/scan/scan_names.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <limits>

namespace shopfloor::scan {

std::string DialogFileName(std::string_view folder, std::string_view pattern, int number,
                           plotengine::ScanFormat format)
{
    const plotengine::ScanNamePattern parts(platform::CutUtf8(pattern, LongestPattern));
    return std::string(folder) + "\\" + parts.Name(number) + plotengine::ExtensionOf(format);
}

std::string MakeScanFileName(std::string_view pattern, int number, std::string_view extension)
{
    return plotengine::ScanNamePattern(platform::CutUtf8(pattern, LongestPattern)).Name(number) +
           std::string(extension);
}

int ScanNumberFromName(std::string_view path, std::string_view pattern)
{
    const std::string name = platform::StemOf(path);
    std::int64_t number = 0;
    bool anyDigit = false;
    bool inRun = false;
    for (std::size_t at = 0; at < name.size() && at < pattern.size(); ++at) {
        if (pattern[at] != '#') {
            if (inRun || name[at] != pattern[at])
                break; // the first character after the run ends the walk, as does a mismatch
            continue;
        }
        inRun = true;
        if (platform::IsDigit(name[at]) && number < std::numeric_limits<int>::max() / 10) {
            number = number * 10 + (name[at] - '0');
            anyDigit = true;
        }
    }
    return anyDigit ? static_cast<int>(number) : -1;
}

} // namespace shopfloor::scan
