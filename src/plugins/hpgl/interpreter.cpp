#include "plugins/hpgl/interpreter.h"

#include "platform/text.h"
#include "plugins/converter/progress_meter.h"
#include "plugins/hpgl/instructions.h"
#include "plugins/hpgl/raster_device.h"

namespace plugins::hpgl {
namespace {

using platform::IsLetter;
using platform::ToUpper;

class InstructionTable {
public:
    struct Entry {
        void (*run)(Plotter&, Scanner&) = nullptr;
        bool continuesLines = false;
    };

    InstructionTable()
    {
        // These steer a pen or the paper, or ask for an answer: nothing on the sheet.
        constexpr std::string_view Ignored =
            "AP AS CC CF CM CV DC DL DP DS EC FI FN FR FS GM GP IM IV KY LM MT NR "
            "OA OC OD OE OF OH OI OO OP OS OT OW PP QL RP SB SG ST TL VA VN VS XT YT";
        for (const auto& mnemonic : platform::Tokens(Ignored))
            entries_[Index(mnemonic[0], mnemonic[1])] = {[](Plotter&, Scanner&) {}, true};
        Add(VectorInstructions(), true);
        for (const auto group :
             {ConfigurationInstructions(), PolygonInstructions(), LineAndFillInstructions(),
              PaletteInstructions(), LabelInstructions()})
            Add(group, false);
    }

    const Entry* Find(char first, char second) const
    {
        const Entry* entry =
            IsLetter(first) && IsLetter(second) ? &entries_[Index(first, second)] : nullptr;
        return entry && entry->run ? entry : nullptr;
    }

private:
    static constexpr int Letters = 26;

    static int Index(char first, char second)
    {
        return (ToUpper(first) - 'A') * Letters + ToUpper(second) - 'A';
    }

    void Add(std::span<const Instruction> group, bool continuesLines)
    {
        for (const auto& [mnemonic, run] : group)
            entries_[Index(mnemonic[0], mnemonic[1])] = {run, continuesLines};
    }

    std::array<Entry, Letters * Letters> entries_;
};

/// Choosing a paper source, size, length or orientation puts out the page that has been begun.
bool ChangesPaper(const EscapeCommand& command)
{
    constexpr std::string_view Choices = "HAPO";
    return command.group == "&l" && Choices.find(command.letter) != std::string_view::npos;
}

class Interpreter {
public:
    Interpreter(const Job& job, PlotTarget& target)
        : in_(job.data),
          progress_(job.progress, job.data.size()),
          passedTo_(job.passedTo),
          sheet_(job.sourceName, target),
          plotter_(sheet_, job.unitsPerInch),
          raster_(plotter_)
    {}

    void Run()
    {
        while (!in_.AtEnd()) {
            progress_.Reach(in_.Position());
            if (passedTo_ && in_.Position() >= nextPass_) {
                passedTo_(in_.Position());
                nextPass_ = in_.Position() + PassStep;
            }
            if (in_.Accept(Escape))
                EscapeSequence();
            else if (in_.Peek() == '@' && platform::StartsWithNoCase(in_.Rest(), "@PJL"))
                JobControlLine();
            else if (language_ == Language::Hpgl && IsLetter(in_.Peek()))
                Mnemonic();
            else if (in_.Take() == '\f' && (language_ == Language::Pcl || pclCameLast_))
                EndPage();
        }
        EndPage();
    }

private:
    enum class Language { Hpgl, Pcl };

    void Mnemonic()
    {
        const auto* entry = table_.Find(in_.Peek(), in_.Peek(1));
        if (!entry) {
            // A stray letter must not take the first letter of an instruction with it.
            const bool stray = !IsLetter(in_.Peek(1)) || (table_.Find(in_.Peek(1), in_.Peek(2)) &&
                                                          !table_.Find(in_.Peek(2), in_.Peek(3)));
            in_.Skip(stray ? 1 : 2);
            if (!stray)
                in_.SkipParameters();
            return;
        }
        // A pen plotter has no page feed: it is left for a new sheet with its pen put away.
        if (std::exchange(switchedOff_, false) && plotter_.palette.pen == 0 &&
            platform::StartsWithNoCase(in_.Rest(), "IN"))
            EndPage();
        in_.Skip(2);
        pclCameLast_ = false;
        raster_.EndPicture();
        if (!entry->continuesLines)
            plotter_.FinishLines();
        const bool wasBlank = sheet_.IsBlank();
        entry->run(plotter_, in_);
        if (!wasBlank && sheet_.IsBlank())
            raster_.EndPage();
        in_.SkipParameters();
    }

    void JobControlLine()
    {
        const auto line = in_.Rest().substr(0, in_.Rest().find_first_of("\r\n\x1B"));
        in_.Skip(line.size());
        const auto words = platform::Tokens(platform::ToUpper(line), " \t=");
        if (words.size() < 4 || words[1] != "ENTER" || words[2] != "LANGUAGE")
            return;
        if (words[3] == "POSTSCRIPT" || words[3] == "PDF" || words[3] == "PCLXL")
            throw platform::FormatError("The file holds " + words[3] + ", not HP-GL.");
        language_ = jobLanguage_ = words[3].starts_with("PCL") ? Language::Pcl : Language::Hpgl;
    }

    void EscapeSequence()
    {
        const char kind = in_.Peek();
        if (in_.Accept('.'))
            DeviceControl();
        else if (in_.Accept('E'))
            Reset();
        else if (kind >= '!' && kind <= '/')
            ParameterisedSequence();
        else if (kind != Escape)
            in_.Skip(1);
    }

    /// A pen plotter's handshake settings: a letter, and for some parameters up to a colon.
    void DeviceControl()
    {
        const char letter = in_.Take();
        switchedOff_ |= letter == 'Z' || letter == ')';
        const auto end = in_.Rest().find_first_not_of("0123456789; ");
        if (end != std::string_view::npos && in_.Rest()[end] == ':')
            in_.Skip(end + 1);
    }

    /// One or two bytes name the group; each value ends in a letter, the last in a capital.
    void ParameterisedSequence()
    {
        const auto isSmall = [](char byte) { return byte >= '`' && byte <= '~'; };
        const auto group = in_.Rest().substr(0, isSmall(in_.Peek(1)) ? 2 : 1);
        in_.Skip(group.size());
        for (bool more = true; more;) {
            EscapeCommand command = {.group = group,
                                     .isSigned = in_.Peek() == '+' || in_.Peek() == '-'};
            command.value = in_.BareNumber().value_or(0);
            more = isSmall(in_.Peek());
            if (!more && (in_.Peek() < '@' || in_.Peek() > '^'))
                return;
            command.letter = ToUpper(in_.Take());
            if (command.letter == 'W' || (group == "*b" && command.letter == 'V') ||
                (group == "&p" && command.letter == 'X'))
                command.data = TakeData(command.value);
            pclCameLast_ = group != "%";
            if (group == "%")
                SwitchLanguage(command);
            else if (ChangesPaper(command))
                EndPage();
            else
                raster_.Run(command);
        }
    }

    platform::ByteView TakeData(double count)
    {
        const auto size = static_cast<std::size_t>(std::max(count, 0.0));
        if (size > in_.Rest().size())
            throw platform::FormatError("The file ends in the middle of its raster data.");
        const auto data = platform::AsBytes(in_.Rest().substr(0, size));
        in_.Skip(size);
        return data;
    }

    void SwitchLanguage(const EscapeCommand& command)
    {
        const bool carriesPosition = command.value == 1 || command.value == 3;
        raster_.EndPicture();
        if (command.letter == 'X') {
            jobLanguage_ = Language::Hpgl;
            Reset();
        } else if (command.letter == 'B') {
            language_ = Language::Hpgl;
            if (carriesPosition)
                raster_.GiveCursorToPen();
        } else if (command.letter == 'A') {
            language_ = Language::Pcl;
            if (carriesPosition)
                raster_.TakeCursorFromPen();
        }
    }

    void EndPage()
    {
        raster_.EndPage();
        plotter_.EjectPlot();
    }

    void Reset()
    {
        EndPage();
        raster_.Reset();
        plotter_.coordinates.SetPlotSize({}, {});
        plotter_.Initialize();
        language_ = jobLanguage_;
    }

    const InstructionTable table_;
    Scanner in_;
    ProgressMeter progress_;
    /// How often the reader hears how far it has come.
    static constexpr std::size_t PassStep = std::size_t{4} << 20;
    std::function<void(std::size_t)> passedTo_;
    std::size_t nextPass_ = PassStep;
    Sheet sheet_;
    Plotter plotter_;
    RasterDevice raster_;
    Language jobLanguage_ = Language::Hpgl; ///< what a reset goes back to
    Language language_ = Language::Hpgl;
    bool pclCameLast_ = false; ///< raster files seldom say that they have left HP-GL
    bool switchedOff_ = false; ///< by a device-control sequence, since the last instruction
};

} // namespace

void Interpret(const Job& job, PlotTarget& target)
{
    Interpreter(job, target).Run();
}

void Interpret(const Job& job, Sheet::PlotReceiver receiver)
{
    PlotsInMemory plots(std::move(receiver));
    Interpret(job, plots);
}

} // namespace plugins::hpgl
