#include "shopfloor/scan/document_mode.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace shopfloor::scan {
namespace {

std::string Date(const platform::SystemTime& now)
{
    return fmt::format("{}/{}/{}", now.month, now.day, now.year % 100);
}

std::string Time(const platform::SystemTime& now)
{
    return fmt::format("{:2}:{:02}:{:02}", now.hour, now.minute, now.second);
}

const char* Flag(bool set)
{
    return set ? "True\r" : "False\r";
}

} // namespace

std::string ScanDescription(const DocumentInfo* document, const platform::SystemTime& now)
{
    const DocumentInfo none;
    const DocumentInfo& info = document ? *document : none;
    std::string text = "1.0\r14\r\r\r\r\r" + Date(now) + "\r" + Time(now) + "\r" + info.third +
                       "\r" + Flag(info.firstFlag) + "False\r" + Flag(info.secondFlag) +
                       "True\r\r\r1\r";
    return std::string(platform::CutUtf8(text, DescriptionBlockSize));
}

std::string DocumentDataText(const DocumentInfo& document)
{
    return "1.0\r2\r" + document.name + "\r" + document.description + "\r";
}

std::string DocumentFolder(const std::string& scanFolder, std::string_view name)
{
    std::string_view folder = scanFolder;
    while (!folder.empty() && platform::IsSeparator(folder.back()))
        folder.remove_suffix(1);
    return platform::JoinPath(platform::FolderOf(folder), name);
}

std::string DocumentDateTime(const platform::SystemTime& now)
{
    return Date(now) + "  " + Time(now);
}

} // namespace shopfloor::scan
