#include "shopfloor/jobs/ui/doc_fields/doc_field_list.h"

#include <algorithm>

namespace shopfloor::jobs {

std::vector<DocFieldNode> ParseDocFieldList(std::string_view text)
{
    std::vector<DocFieldNode> top;
    // The chain of entries from the top level to the last one read.
    std::vector<std::vector<DocFieldNode>*> levels = {&top};
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t tabs = std::min(line.find_first_not_of('\t'), line.size());
        if (tabs == line.size())
            continue;
        if (std::exchange(first, false) && tabs > 0)
            return {};
        // The deepest level open is that of the last entry's children.
        const std::size_t level = std::min(tabs, levels.size() - 1);
        if (level >= static_cast<std::size_t>(DocFieldLevels))
            continue;
        levels.resize(level + 1);
        std::string entry(line.substr(tabs));
        std::ranges::replace(entry, ',', '\n');
        std::vector<DocFieldNode>& siblings = *levels.back();
        siblings.push_back({std::move(entry), {}});
        levels.push_back(&siblings.back().children);
    }
    return top;
}

std::string DocFieldResult(const std::string& text, int level)
{
    const std::size_t feed = text.find('\n');
    if (feed == std::string::npos)
        return text;
    return level == 0 ? text.substr(0, feed) : text.substr(feed + 1);
}

} // namespace shopfloor::jobs
