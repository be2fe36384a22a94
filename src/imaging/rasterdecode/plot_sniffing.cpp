#include "imaging/rasterdecode/plot_sniffing.h"

#include "platform/text.h"

#include <algorithm>
#include <optional>
#include <string>

namespace imaging {
namespace {

using platform::IsDigit;
constexpr auto NotFound = std::string_view::npos;

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> words)
{
    return std::ranges::any_of(words, [text](auto word) { return text.starts_with(word); });
}

bool StartsWithSureInstruction(std::string_view text)
{
    if (text[0] == '\x1B')
        return StartsWithAny(text.substr(1), {".(;", "%0B", "%-1B", "%1B", "%0A", "%1A"});
    if (text.starts_with("PS"))
        return std::ranges::all_of(text.substr(2, 3), IsDigit);
    if (text.starts_with("SP") && IsDigit(text[2]) && (IsDigit(text[3]) || text[3] == ';'))
        return true;
    return StartsWithAny(text, {"BPIN", "ENTER LANG", "INBP", "INCA", "INPS", "IN;PS", "INPA",
                                "INSP", "PAPU", "PU ;", "SP 1", "SP1 "});
}

bool StartsWithInstructionAndNumber(std::string_view text)
{
    constexpr std::size_t ShortestNumber = 4;
    constexpr std::size_t LongestNumber = 9;
    if (!StartsWithAny(text, {"PD", "PA", "PU", "PW", "IP", "IW"}))
        return false;
    const std::string_view operands = text.substr(2, LongestNumber + 1);
    const std::size_t count = std::min(operands.find_first_not_of("0123456789 -."), LongestNumber);
    if (count >= ShortestNumber && operands[count] == ',')
        return true;
    return text.starts_with("PW") && count > ShortestNumber &&
           std::ranges::any_of(operands.substr(0, count), IsDigit);
}

/// A plot written as text, by hand or by a program, may have none of the forms above: its
/// instructions in lower case, or on lines of their own with blanks between their numbers. Such a
/// file is taken for one when it reads as instructions from its start: PCL escapes and white
/// space, then known mnemonics, each with numbers only, ended by ";", a line break or the next
/// mnemonic.
class InstructionReader {
public:
    explicit InstructionReader(std::string_view content) : text_(content) {}

    bool ReadsAsInstructions()
    {
        SkipEscapesAndSpace();
        int instructions = 0;
        bool withNumbers = false;
        while (instructions < Enough) {
            SkipSeparators();
            if (AtEnd())
                break;
            const std::string mnemonic{platform::ToUpper(Peek(0)), platform::ToUpper(Peek(1))};
            if (!IsKnown(mnemonic))
                return false;
            position_ += 2;
            ++instructions;
            if (TakesText(mnemonic))
                break;
            const std::size_t start = position_;
            while (!AtEnd() && IsParameterByte(text_[position_]))
                ++position_;
            withNumbers |= std::ranges::any_of(text_.substr(start, position_ - start), IsDigit);
            if (!AtEnd() && !IsTerminator(text_[position_]) &&
                !platform::IsLetter(text_[position_]))
                return false;
        }
        return withNumbers && instructions >= Fewest;
    }

private:
    /// One instruction could be a word of some text, and three decide.
    static constexpr int Fewest = 2;
    static constexpr int Enough = 3;
    static constexpr std::size_t Reach = 2'000;

    static bool IsKnown(std::string_view mnemonic)
    {
        // The instructions with which plots begin and draw.
        constexpr std::string_view Known =
            "AA AR BP CA CI CO CS CT DF DI DR DT EA EP ER EW FP FT IN IP IR IW LA LB LO LT NP PA "
            "PC PD PE PG PM PR PS PT PU PW RA RO RR SA SC SI SL SM SP SR SS TR UL WG WU";
        for (std::size_t at = 0; at + 1 < Known.size(); at += 3) {
            if (Known.substr(at, 2) == mnemonic)
                return true;
        }
        return false;
    }

    /// What follows these is text, or a quoted string: the reading stops there.
    static bool TakesText(std::string_view mnemonic)
    {
        return mnemonic == "LB" || mnemonic == "DT" || mnemonic == "SM" || mnemonic == "BP" ||
               mnemonic == "CO";
    }

    static bool IsParameterByte(char c)
    {
        return IsDigit(c) || c == ' ' || c == '\t' || c == ',' || c == '-' || c == '+' || c == '.';
    }

    static bool IsTerminator(char c) { return c == ';' || c == '\r' || c == '\n'; }

    bool AtEnd() const { return position_ >= Reach || text_[position_] == '\0'; }
    char Peek(std::size_t ahead) const { return text_[position_ + ahead]; }

    void SkipSeparators()
    {
        while (!AtEnd() && (platform::IsSpace(Peek(0)) || Peek(0) == ';'))
            ++position_;
    }

    /// PCL's two-byte escapes (reset) and its parameterised ones (enter and leave HP-GL/2, choose
    /// a paper), which end with a capital letter.
    void SkipEscapesAndSpace()
    {
        for (;;) {
            SkipSeparators();
            if (AtEnd() || Peek(0) != '\x1B')
                return;
            const auto kind = std::uint8_t(Peek(1));
            position_ += 2;
            if (kind < 0x21 || kind > 0x2F)
                continue;
            while (!AtEnd() && !(Peek(0) >= 'A' && Peek(0) <= 'Z'))
                ++position_;
            ++position_;
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

/// A CalComp record is a start character, perhaps doubled, a blank, data, a check character and
/// an end character.
class CalCompSniffer {
public:
    explicit CalCompSniffer(std::string_view content) : text_(content) {}

    std::optional<CalCompFraming> FindFraming()
    {
        if (!FindStartCharacter() || !FindRecordStart())
            return std::nullopt;
        const std::size_t dataStart = position_;
        while (position_ < limit_ && !IsControl(text_[position_]))
            ++position_;
        if (position_ >= limit_)
            return std::nullopt;

        CalCompFraming framing = {.start = recordStart_.front(),
                                  .end = text_[position_],
                                  .doubledStart = recordStart_[1] == recordStart_.front()};
        framing.checksummed = ChecksumHolds(text_.substr(dataStart, position_ - dataStart));
        if (framing.checksummed)
            return framing;

        const std::size_t secondEnd = FindEndOfSecondRecord();
        if (secondEnd == NotFound || FindBehind(recordStart_, secondEnd + 1) == NotFound)
            return std::nullopt;
        framing.endsWithBackspace = text_.substr(secondEnd).starts_with("\r\n\b");
        return framing;
    }

private:
    static constexpr std::size_t UsualLimit = 2'000;
    static constexpr std::size_t RaisedLimit = 10'000;
    static constexpr std::size_t RoomForMoreRecords = 2'000;
    static constexpr char StartOfText = '\x02';

    static bool IsControl(char c) { return std::uint8_t(c) < ' '; }

    bool FindStartCharacter()
    {
        bool markerSought = false;
        for (; position_ < limit_; ++position_) {
            const std::string_view rest = text_.substr(position_);
            if (rest[0] == '\0') {
                position_ += std::uint8_t(rest[1]) > 0x10;
            } else if (rest[0] == '&' && !markerSought) {
                markerSought = true;
                RaiseLimitForMarker();
            } else if (position_ <= 1 && rest.starts_with(">>>>>>>>>>>")) {
                return false;
            } else if (rest.starts_with(" %%")) {
                ++position_;
                return true;
            } else if (IsControl(rest[0]) && !StartsWithAny(rest, {"\b", "\n", "\r"})) {
                return true;
            }
        }
        return false;
    }

    /// A file with this marker can have a long preamble.
    void RaiseLimitForMarker()
    {
        const std::size_t marker = FindBefore(text_, "&&&", RaisedLimit, position_ + 1);
        if (marker != NotFound && FindBefore(text_, "^", RaisedLimit, marker) != NotFound)
            limit_ = RaisedLimit;
    }

    /// Leaves the position behind the record's blank.
    bool FindRecordStart()
    {
        while (position_ != NotFound) {
            const char start = text_[position_];
            recordStart_.assign(text_[position_ + 1] == start ? 2 : 1, start);
            position_ += recordStart_.size();
            if (text_[position_] == ' ') {
                recordStart_ += text_[position_++];
                return true;
            }
            position_ = FindBefore(text_, {&StartOfText, 1}, limit_, position_);
        }
        return false;
    }

    static bool ChecksumHolds(std::string_view data)
    {
        if (data.empty())
            return false;
        int sum = 0;
        for (const char c : data.substr(0, data.size() - 1))
            sum += std::uint8_t(c) - ' ';
        return data.back() == '`' - sum % 32;
    }

    std::size_t FindBehind(std::string_view part, std::size_t from) const
    {
        return FindBefore(text_, part, limit_ + RoomForMoreRecords, from);
    }

    std::size_t FindEndOfSecondRecord() const
    {
        const std::size_t start = FindBehind(recordStart_, position_ + 1);
        return start == NotFound
                   ? NotFound
                   : FindBehind(text_.substr(position_, 1), start + recordStart_.size());
    }

    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t limit_ = UsualLimit;
    std::string recordStart_;
};

} // namespace

bool LooksLikeCalComp(std::string_view content)
{
    return CalCompSniffer(content).FindFraming().has_value();
}

std::optional<CalCompFraming> FindCalCompFraming(std::string_view content)
{
    std::string head(content.substr(0, SniffedSize));
    head.resize(SniffedSize);
    return CalCompSniffer(head).FindFraming();
}

bool LooksLikeHpgl2(std::string_view content)
{
    constexpr std::size_t Reach = 2'000;
    std::optional<bool> calComp;
    for (std::size_t offset = 0; offset < Reach; ++offset) {
        const std::string_view rest = content.substr(offset);
        if (rest.starts_with("CALCOMP"))
            return false;
        if (StartsWithSureInstruction(rest) || StartsWithInstructionAndNumber(rest))
            return true;
        // These are short enough to turn up in CalComp data by chance.
        if (StartsWithAny(rest, {"BP;", "IN;", "PU;"})) {
            if (!calComp)
                calComp = LooksLikeCalComp(content);
            if (!*calComp)
                return true;
        }
    }
    return InstructionReader(content).ReadsAsInstructions();
}

} // namespace imaging
