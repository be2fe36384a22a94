#include "shopfloor/shell/dde_command.h"

#include <fmt/format.h>

#include <iterator>

namespace shopfloor::shell {
namespace {

constexpr std::string_view MinimiseOption = "/M/x";

struct Syntax {
    std::string_view name;
    std::size_t arguments;
};

/// In the order of DdeVerb.
constexpr Syntax Syntaxes[] = {{"addfile", 1},
                               {"process", 1},
                               {"check", 1},
                               {"changepapersize", 3},
                               {"changemedia", 2},
                               {"changepenset", 2},
                               {"addoverlay", 2},
                               {"savejobfile", 1},
                               {"listfilesinjob", 1},
                               {"openfile", 1},
                               {"changesetcount", 1},
                               {"view", 1},
                               {"closeview", 1},
                               {"closejob", 0},
                               {"center", 1},
                               {"borderremoval", 1},
                               {"zoom", 2},
                               {"close", 0},
                               {"printgroup4", 0},
                               {"printnormal", 0},
                               {"printwindows", 0},
                               {"printQ250", 0},
                               {"printqyv", 0},
                               {"print8845", 0},
                               {"shaveallpens", 1},
                               {"thickenallpens", 1},
                               {"closepen", 1},
                               {"createjob", 0},
                               {"maximizeview", 1},
                               {"savepenfile", 1},
                               {"sendjobtonetworkqueue", 1},
                               {"getfileinfo", 1},
                               {"getpeninfo", 1},
                               {"setdescription", 2},
                               {"register", 3},
                               {"debug", 0}};
static_assert(std::size(Syntaxes) == static_cast<std::size_t>(DdeVerb::Debug) + 1);

const Syntax& SyntaxOf(DdeVerb verb)
{
    return Syntaxes[static_cast<std::size_t>(verb)];
}

std::string Opening(std::string_view name)
{
    return fmt::format("[{}(\"", name);
}

/// Takes `before` and an argument off the front of `rest`, which then starts at the closing quote.
std::optional<std::string> TakeArgument(std::string_view& rest, std::string_view before)
{
    const std::size_t end = rest.find('"', before.size());
    if (!rest.starts_with(before) || end == std::string_view::npos)
        return std::nullopt;
    std::string argument(rest.substr(before.size(), end - before.size()));
    rest.remove_prefix(end);
    return argument;
}

} // namespace

bool DdeCommand::Minimises() const
{
    return tail.find(MinimiseOption) != std::string::npos;
}

std::optional<DdeVerb> FindDdeVerb(std::string_view text)
{
    for (std::size_t index = 0; index < std::size(Syntaxes); ++index) {
        if (text.starts_with(Opening(Syntaxes[index].name)))
            return static_cast<DdeVerb>(index);
    }
    return std::nullopt;
}

std::optional<DdeCommand> ParseDdeCommand(std::string_view text)
{
    const auto verb = FindDdeVerb(text);
    if (!verb)
        return std::nullopt;

    const Syntax& syntax = SyntaxOf(*verb);
    DdeCommand command{.verb = *verb};
    do {
        auto argument =
            TakeArgument(text, command.arguments.empty() ? Opening(syntax.name) : R"(",")");
        if (!argument)
            return std::nullopt;
        command.arguments.push_back(std::move(*argument));
    } while (command.arguments.size() < syntax.arguments);
    command.tail = text.substr(1);
    return command;
}

std::string FormatDdeCommand(DdeVerb verb, std::string_view argument, bool minimise)
{
    const std::string opening = Opening(SyntaxOf(verb).name);
    if (SyntaxOf(verb).arguments == 0)
        return opening + "\")]";
    return fmt::format("{}{}\") {}]", opening, argument, minimise ? MinimiseOption : "");
}

std::optional<std::string> ParseShellOpen(std::string_view text)
{
    return TakeArgument(text, Opening("open"));
}

} // namespace shopfloor::shell
