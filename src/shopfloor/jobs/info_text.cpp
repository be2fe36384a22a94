#include "shopfloor/jobs/info_text.h"

#include "platform/text.h"

namespace shopfloor::jobs {
namespace {

std::string_view BreakCharacters(WrapKind kind)
{
    switch (kind) {
    case WrapKind::AfterCaption: return ": /";
    case WrapKind::Path: return " \\/";
    default: return " \\/:";
    }
}

/// The longest start of `text` that fits, and at least one character.
std::string_view FittingStart(std::string_view text,
                              const std::function<bool(std::string_view)>& fits)
{
    constexpr std::size_t LongestCharacter = 4;
    std::size_t least = LongestCharacter;
    std::size_t most = text.size();
    while (least < most) {
        const std::size_t middle = (least + most + 1) / 2;
        if (fits(platform::CutUtf8(text, middle)))
            least = middle;
        else
            most = middle - 1;
    }
    const std::string_view start = platform::CutUtf8(text, least);
    return start.empty() ? text.substr(0, 1) : start;
}

} // namespace

void InfoText::AddLine(const platform::Message& text, WrapKind wrap)
{
    lines.push_back({text.text, wrap});
}

void InfoText::AddValue(const platform::Message& caption, const std::string& value)
{
    AddLine(caption.text + ": " + value);
}

void InfoText::AddValueIfAny(const platform::Message& caption, const std::string& value)
{
    if (!value.empty())
        AddValue(caption, value);
}

void InfoText::AddWrappedText(const std::string& text)
{
    constexpr std::size_t LongestText = 1023;
    constexpr std::size_t MostSegments = 7;
    constexpr std::size_t PieceLength = 70;

    const std::vector<std::string> segments = platform::Lines(platform::CutUtf8(text, LongestText));
    for (std::size_t index = 0; index < std::min(segments.size(), MostSegments); ++index) {
        for (std::string_view rest = segments[index]; !rest.empty();) {
            const std::string_view piece = index == 0 ? platform::CutUtf8(rest, PieceLength) : rest;
            AddLine("   " + std::string(piece), WrapKind::Words);
            rest.remove_prefix(std::max<std::size_t>(piece.size(), 1));
        }
    }
}

std::vector<std::string> WrapLine(const InfoLine& line,
                                  const std::function<bool(std::string_view)>& fits)
{
    std::vector<std::string> pieces;
    std::string_view rest = line.text;
    while (line.wrap != WrapKind::Never && !rest.empty() && !fits(rest)) {
        std::string_view piece = FittingStart(rest, fits);
        for (const char mark : BreakCharacters(line.wrap)) {
            // Not so near the start as the colon of a drive letter.
            if (const std::size_t at = piece.rfind(mark); at != piece.npos && at > 1) {
                piece = piece.substr(0, at + 1);
                break;
            }
        }
        pieces.emplace_back(piece);
        rest = platform::TrimLeft(rest.substr(piece.size()));
    }
    if (!rest.empty() || pieces.empty())
        pieces.emplace_back(rest);
    return pieces;
}

} // namespace shopfloor::jobs
