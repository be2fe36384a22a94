#include "tickets/grammars.h"

#include "platform/text.h"
#include "records/units.h"
#include "tickets/choices.h"
#include "tickets/pen_table.h"
#include "tickets/value_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace tickets {
namespace {

using Id = TicketAttribute;
using platform::LeadingInteger;
using platform::LeadingReal;

constexpr double MillimetresPerCentimetre = 10;

double InMillimetres(std::string_view number, std::string_view unit)
{
    return LeadingReal(number) * (unit == "inch" ? records::MillimetresPerInch
                                  : unit == "cm" ? MillimetresPerCentimetre
                                                 : 1);
}

/// Reads the tokens of a value, and gives arguments to a section's attributes.
class Arguments {
public:
    Arguments(std::string text, Section& section) : text_(std::move(text)), section_(section) {}
    Arguments(const Arguments&) = delete;

    std::optional<std::string> Next(TokenCase letters = TokenCase::Lower)
    {
        last_ = rest_;
        return ReadTicketToken(rest_, letters);
    }

    /// The token that was read last will be read again.
    void PutBack() { rest_ = last_; }

    /// Reads the unit that belongs to `number`.
    std::optional<double> Length(const std::optional<std::string>& number)
    {
        const auto unit = Next();
        return number && unit ? std::optional(InMillimetres(*number, *unit)) : std::nullopt;
    }

    void GiveLength(Id id)
    {
        if (const auto length = Length(Next()))
            section_.Give(id, *length);
    }

    /// Reads the second number, and the unit of both.
    bool GiveLengths(const std::optional<std::string>& first, Id firstId, Id secondId)
    {
        const auto second = Next();
        const auto unit = Next();
        if (!unit)
            return false;
        section_.Give(firstId, InMillimetres(*first, *unit));
        section_.Give(secondId, InMillimetres(*second, *unit));
        return true;
    }

    void GiveInteger(Id id)
    {
        if (const auto number = Next())
            section_.Give(id, LeadingInteger(*number));
    }

    void GiveByte(Id id)
    {
        const auto word = Next();
        const int number = word ? LeadingInteger(*word) : -1;
        if (number >= 0 && number <= UINT8_MAX)
            section_.Give(id, number);
    }

    void GiveBool(Id id)
    {
        if (const auto word = Next())
            section_.Give(id, ParseTicketBool(*word));
    }

    void GiveChoice(Id id, std::optional<int> (*lookup)(std::string_view))
    {
        if (const auto code = lookup(Next().value_or("")))
            section_.Give(id, *code);
    }

    /// The word's position among `words`.
    void GiveChoice(Id id, std::initializer_list<std::string_view> words)
    {
        const auto found = std::ranges::find(words, Next().value_or(""));
        if (found != words.end())
            section_.Give(id, static_cast<int>(found - words.begin()));
    }

private:
    const std::string text_;
    std::string_view rest_ = text_;
    std::string_view last_ = text_;
    Section& section_;
};

bool IsAutomatic(std::string_view word)
{
    return word == "auto" || word == "automatic";
}

/// False for a word that is no sub-keyword of "fold".
bool ParseFoldDetail(std::string_view word, Arguments& arguments, Section& section)
{
    if (word == "method") {
        arguments.GiveChoice(Id::FoldMethod, LookupFoldMethod);
    } else if (word == "type") {
        if (const auto type = arguments.Next())
            section.Give(Id::FirstFoldOnly, type == "first");
    } else if (word == "size") {
        arguments.GiveLengths(arguments.Next(), Id::FoldWidth, Id::FoldLength);
    } else if (word == "orientation") {
        const std::string orientation = arguments.Next().value_or("");
        if (IsAutomatic(orientation) || orientation == "portrait")
            section.Give(Id::FoldPortrait, orientation == "portrait");
    } else if (word == "edge") {
        if (const auto edge = arguments.Length(arguments.Next())) {
            section.Give(Id::FoldEdgeGiven, *edge != 0);
            if (*edge != 0)
                section.Give(Id::FoldEdge, *edge);
        }
    } else {
        return false;
    }
    return true;
}

void ParseStampText(Arguments& arguments, Section& section)
{
    auto text = arguments.Next(TokenCase::Kept);
    if (!text)
        return;
    if (platform::EqualsNoCase(*text, "position")) {
        arguments.PutBack();
        text->clear();
    }
    section.Give(Id::StampText, UnescapeTicketText(TranslateTicketMacros(*text)));
}

/// False for a word that is no sub-keyword of "stamp".
bool ParseStampDetail(std::string_view word, Arguments& arguments, Section& section)
{
    if (word == "number") {
        section.Give(Id::StampKind, StampKind::Number);
        arguments.GiveInteger(Id::StampNumber);
    } else if (word == "text") {
        section.Give(Id::StampKind, StampKind::Text);
        ParseStampText(arguments, section);
    } else if (word == "image") {
        section.Give(Id::StampKind, StampKind::Image);
        arguments.GiveInteger(Id::StampImage);
    } else if (word == "position") {
        arguments.GiveChoice(Id::StampPosition, LookupStampPosition);
    } else if (word == "shift") {
        arguments.GiveLengths(arguments.Next(), Id::StampShiftFirst, Id::StampShiftSecond);
    } else if (word == "size") {
        arguments.GiveChoice(Id::StampSize, LookupStampSize);
    } else if (word == "color") {
        arguments.GiveChoice(Id::StampShade, LookupStampColor);
    } else if (word == "rotate") {
        arguments.GiveChoice(Id::StampRotation, LookupStampRotation);
    } else {
        return false;
    }
    return true;
}

std::pair<int, int> ParsePenNumbers(std::string_view range)
{
    constexpr int LastPen = 999;
    if (range == "all")
        return {1, LastPen};
    const std::size_t minus = range.find('-');
    return {LeadingInteger(range),
            LeadingInteger(minus == std::string_view::npos ? range : range.substr(minus + 1))};
}

/// The pen table's entry for the group behind "number"; empty when the value ends too early.
std::string ParsePenGroup(Arguments& arguments)
{
    const auto [first, last] = ParsePenNumbers(arguments.Next().value_or(""));
    std::optional<std::string> width, unit, pattern;
    while (!unit || !pattern) {
        const auto word = arguments.Next();
        if (!word)
            return {};
        if (word == "width") {
            width = arguments.Next();
            unit = arguments.Next();
        } else if (word == "pattern") {
            pattern = arguments.Next();
        }
    }
    const bool inches = unit == "inch";
    const std::string entry = fmt::format(
        "{} - {} {:g} {};", first, last,
        inches ? LeadingReal(*width) : InMillimetres(*width, *unit), LeadingInteger(*pattern));
    return inches ? ConvertPenTableToMillimetres(entry) : entry;
}

} // namespace

void ParseTicketAscii(std::string_view value, Section& section)
{
    Arguments arguments(UnescapeTicketText(value), section);
    while (const auto word = arguments.Next()) {
        if (word == "line") {
            arguments.GiveChoice(Id::TextTruncated, {"wrap", "trunc"});
        } else if (word == "eol") {
            arguments.GiveChoice(Id::TextLineEnd, {"crlf", "lf", "cr"});
        } else if (word == "top") {
            arguments.GiveLength(Id::TextTopMargin);
        } else if (word == "bottom") {
            arguments.GiveLength(Id::TextBottomMargin);
        } else if (word == "left") {
            arguments.GiveLength(Id::TextLeftMargin);
        } else if (word == "right") {
            arguments.GiveLength(Id::TextRightMargin);
        } else if (word == "orientation") {
            arguments.GiveChoice(Id::TextLandscape, {"portrait", "landscape"});
        } else if (word == "fontsize") {
            const auto size = arguments.Next();
            if (arguments.Next() == "pt")
                section.Give(Id::TextFontSize, LeadingInteger(*size));
        }
    }
}

void ParseTicketFlagSheet(std::string_view value, Section& section)
{
    section.Give(Id::FlagSheet, true);
    Arguments arguments(UnescapeTicketText(value), section);
    while (const auto word = arguments.Next()) {
        if (word == "size")
            arguments.GiveChoice(Id::FlagSheetSize, LookupOutputSize);
    }
}

void ParseTicketCalcomp(std::string_view value, Section& section)
{
    Arguments arguments(UnescapeTicketText(value), section);
    while (const auto word = arguments.Next()) {
        if (word == "checksum")
            arguments.GiveBool(Id::CalcompChecksum);
        else if (word == "doublesync")
            arguments.GiveBool(Id::CalcompDoubleSync);
        else if (word == "stepsize")
            arguments.GiveInteger(Id::CalcompStepSize);
        else if (word == "eom")
            arguments.GiveByte(Id::CalcompEndOfMessage);
        else if (word == "sync")
            arguments.GiveByte(Id::CalcompSync);
        else if (word == "origin")
            arguments.GiveChoice(Id::CalcompOrigin, LookupCornerPosition);
    }
}

void ParseTicketHpgl(std::string_view value, Section& section, Id spEof, Id origin, Id plotterType)
{
    Arguments arguments(UnescapeTicketText(value), section);
    while (const auto word = arguments.Next()) {
        if (word == "origin") {
            arguments.GiveChoice(origin, LookupCornerPosition);
        } else if (word == "sp_eof") {
            arguments.GiveBool(spEof);
        } else if (word == "plottertype") {
            if (const auto type = arguments.Next())
                section.Give(plotterType, *type);
        }
    }
}

void ParseTicketStrip(std::string_view value, Section& section, Id leading, Id trailing)
{
    Arguments arguments(UnescapeTicketText(value), section);
    while (const auto word = arguments.Next()) {
        if (word != "leading" && word != "trailing")
            continue;
        const auto number = arguments.Next();
        const auto unit = arguments.Next();
        if (!unit)
            return;
        if (unit != "inch" && unit != "cm" && unit != "mm")
            arguments.PutBack();
        section.Give(word == "leading" ? leading : trailing, InMillimetres(*number, *unit));
    }
}

void ParseTicketCutMethod(std::string_view value, Section& section)
{
    Arguments arguments(UnescapeTicketText(value), section);
    while (const auto word = arguments.Next()) {
        if (const auto method = LookupCutMethod(*word)) {
            section.Give(Id::CutMethod, *method);
        } else if (const auto length = arguments.Length(word)) {
            section.Give(Id::CutMethod, CutMethod::FixedLength);
            section.Give(Id::CutLength, *length);
        }
    }
}

void ParseTicketZoom(std::string_view value, Section& section)
{
    Arguments arguments(UnescapeTicketText(value), section);
    while (const auto word = arguments.Next()) {
        section.Give(Id::ZoomAutomatic, IsAutomatic(*word));
        if (!IsAutomatic(*word)) {
            section.Give(Id::ZoomFirst, LeadingReal(*word));
            section.Give(Id::ZoomSecond, LeadingReal(arguments.Next().value_or(*word)));
        }
    }
}

void ParseTicketShift(std::string_view value, Section& section)
{
    Arguments arguments(UnescapeTicketText(value), section);
    while (const auto word = arguments.Next()) {
        if (const auto corner = LookupCornerPosition(*word)) {
            if (!section.Has(Id::ShiftToCorner))
                section.Give(Id::ShiftCorner, *corner);
            section.Give(Id::ShiftToCorner, true);
        } else if (word == "off" || word == "no" || word == "false") {
            section.Give(Id::ShiftToCorner, false);
            section.Give(Id::ShiftByOffsets, false);
        } else if (arguments.GiveLengths(word, Id::ShiftFirst, Id::ShiftSecond)) {
            section.Give(Id::ShiftByOffsets, true);
        }
    }
}

void ParseTicketFold(std::string_view value, Section& section)
{
    Arguments arguments(UnescapeTicketText(value), section);
    while (const auto word = arguments.Next()) {
        const bool detailed = ParseFoldDetail(*word, arguments, section);
        section.Give(Id::Fold, detailed || ParseTicketBool(*word));
        section.Give(Id::FoldChoice, detailed ? Choice::Detailed : Choice::On);
    }
}

void ParseTicketStamp(std::string_view value, Section& section)
{
    Arguments arguments(std::string(value), section);
    while (const auto word = arguments.Next()) {
        if (ParseStampDetail(*word, arguments, section))
            section.Give(Id::Stamp, Choice::Detailed);
        else
            section.Give(Id::Stamp, ParseTicketBool(*word));
    }
}

void ParseTicketPens(std::string_view value, Section& section)
{
    Arguments arguments(UnescapeTicketText(value), section);
    std::string table;
    while (const auto word = arguments.Next()) {
        if (word == "number") {
            section.Give(Id::Pens, Choice::Detailed);
            table += ParsePenGroup(arguments);
        } else {
            section.Give(Id::Pens, ParseTicketBool(*word));
        }
    }
    if (!table.empty())
        section.Give(Id::PenTable, table);
}

void ParseTicketCopyMatrix(std::string_view value, Section& section)
{
    Arguments arguments(UnescapeTicketText(value), section);
    IntegerList slots{0, 1, 2, 3, 4};
    bool given = false;
    while (const auto word = arguments.Next()) {
        given = true;
        const std::size_t colon = word->find(':');
        if (colon == std::string::npos || colon + 1 == word->size())
            continue;
        if (const auto slot = LookupCopyMatrixSlot(word->substr(0, colon)))
            slots[*slot] = LookupOutputSize(word->substr(colon + 1)).value_or(-1);
    }
    if (given) {
        section.Give(Id::CopyMatrix, slots);
        section.Give(Id::JobCopyMatrix, slots);
    }
}

} // namespace tickets
