#include "prefhost/builtin_keys.h"

#include "prefhost/builtin_table.h"
#include "prefhost/definition.h"

namespace prefhost {
namespace {

using namespace builtin;

std::string DefinitionOf(const Section& section)
{
    const bool firstLevel = section.path.find('/') == section.path.npos;
    return fmt::format("KEY | {} | {}", firstLevel ? UiStringsLibrary : EmptyToken, section.view);
}

std::string DefinitionOf(const Value& value)
{
    const Definition& tokens = value.definition;
    std::string text = fmt::format("{} | {} | {} | ", tokens.type, EmptyToken, tokens.view);
    text += tokens.number ? fmt::to_string(*tokens.number) : std::string(tokens.text);
    if (tokens.limits)
        text += fmt::format(" | {} | {}", tokens.limits->maximum, tokens.limits->minimum);
    for (const Caption& option : tokens.options)
        text += fmt::format(" | {}", option.number);
    return text;
}

} // namespace

std::vector<BuiltInKey> BuiltInKeys()
{
    const std::vector<Section> sections = Sections();
    std::vector<BuiltInKey> keys;
    for (const Section& section : sections) {
        keys.push_back({std::string(section.path), DefinitionOf(section), section.icon,
                        section.caption.number, section.caption.number + 1});
    }
    for (const Section& section : sections) {
        for (const Value& value : section.values) {
            keys.push_back({fmt::format("{}/{}", section.path, value.name), DefinitionOf(value),
                            section.icon, value.caption.number, value.caption.number + 1,
                            value.legacy.section,
                            std::string(value.legacy.key.empty() ? value.name : value.legacy.key)});
        }
    }
    return keys;
}

} // namespace prefhost
