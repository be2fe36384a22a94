#include "plugins/ccplot/interpreter.h"

#include "plugins/ccplot/text_writer.h"
#include "records/file_format.h"

namespace plugins::calcomp {
namespace {

enum class Command {
    SearchAddress = 1,
    PenDown,
    PenUp,
    SelectPen,
    Text,
    CharacterVector,
    Radix,
    Operator,
    ScaleFactor,
    Setting = 11,
    Arc,
    LinePattern,
    Extended,
};

enum class Extended {
    LastCharacter = 5,
    Symbol = 15,
    SelectPen = 32,
    FilledPolygon = 33,
    Colour = 35,
    PenWidth = 40,
    PolygonMode = 44,
};

/// How many values follow an extended command that leaves no trace on the sheet; -1 for the others.
int IgnoredOperands(int code)
{
    switch (code) {
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 24:
    case 25: return 0;
    case 17:
    case 19:
    case 26:
    case 27:
    case 29:
    case 36: return 1;
    case 14:
    case 20:
    case 30:
    case 31:
    case 38: return 2;
    case 18:
    case 21:
    case 41: return 3;
    case 22: return 10;
    case 34: return 11;
    default: return -1;
    }
}

/// Bit 7 is the sign, bits 4 to 6 count twos and the low four bits sixteenths.
double TextFactor(double operand)
{
    const int bits = static_cast<int>(operand);
    return ((bits >> 4 & 7) * 2 + (bits & 15) / 16.0) * (bits & 0x80 ? -1 : 1);
}

Point Rounded(Point point)
{
    return {std::round(point.x), std::round(point.y)};
}

class Interpreter {
public:
    Interpreter(const Job& job, imaging::CodeSink& sink)
        : in_(job.data, job.framing, job.progress),
          encoder_(job.stepsPerInch, job.sourceName, static_cast<int>(records::FileFormat::CalComp),
                   &sink),
          pen_(encoder_),
          text_{.characterVector = {job.stepsPerInch / 10.0, 0}}
    {}

    void Run()
    {
        if (!in_.FindStart())
            throw platform::FormatError("The file has no CalComp record.");
        try {
            for (;;)
                Obey(in_.Value());
        } catch (const EndOfInput&) {
            if (encoder_.Header().drawCount == 0)
                throw platform::FormatError("The file draws nothing.");
            encoder_.Close();
        }
    }

private:
    void Obey(int code)
    {
        if (RecordReader::IsDeltaOpcode(code)) {
            const Point target = pen_.Position() + in_.Delta(code);
            return penDown_ ? pen_.DrawTo(target) : pen_.MoveTo(target);
        }
        switch (Command(code)) {
        case Command::SearchAddress: return in_.Skip(3);
        case Command::PenDown: penDown_ = true; return;
        case Command::PenUp: return LiftPen();
        case Command::SelectPen: return ChangePen(std::max(in_.Value(), 1));
        case Command::Text: return Text();
        case Command::CharacterVector: return CharacterVector();
        case Command::Radix: return in_.SetRadix(in_.Value() + 1);
        case Command::Operator: return OperatorMessage();
        case Command::ScaleFactor: return ScaleFactor();
        case Command::Setting: return Setting();
        case Command::Arc: return Arc();
        case Command::LinePattern: return LinePattern();
        case Command::Extended: return ExtendedCommand();
        }
    }

    void LiftPen()
    {
        // A pen that went down and up on one spot leaves a dot.
        if (std::exchange(penDown_, false) && encoder_.PenIsUp())
            pen_.DrawTo(pen_.Position());
        pen_.RestartPattern();
    }

    void ChangePen(int number)
    {
        pen_.Select(number);
        penDown_ = false;
    }

    int PenNumber() { return in_.Number(3) & 0xFF; }

    void Text()
    {
        std::string text(in_.Value(), ' ');
        for (char& character : text)
            character = static_cast<char>(in_.Value() + RecordReader::Bias);
        WriteText(pen_, text_, text);
    }

    void Character(int high)
    {
        WriteText(pen_, text_,
                  std::string(1, static_cast<char>(high * 16 + in_.Value() + RecordReader::Bias)));
    }

    void CharacterVector() { text_.characterVector = in_.Pair().value_or(text_.characterVector); }

    void OperatorMessage()
    {
        const int code = in_.Value();
        if (code == 2 || code == 3 || code == 7)
            in_.Skip(1);
        else if (code >= 4 && code <= 8)
            in_.Skip(2 * in_.Value());
        else if (code >= 14)
            in_.Resynchronise();
    }

    void ScaleFactor()
    {
        const int factor = in_.Value();
        patternFactor_ = factor < 10 ? factor : 1;
        if (factor < 10)
            encoder_.SetScaleFactor(factor);
    }

    void Setting()
    {
        enum { Plotter = 0, TextLayout = 5, Vector = 7, LineMode = 8 };
        switch (in_.Value()) {
        case Plotter: return PlotterSetting();
        case TextLayout: return TextSetting();
        case Vector: return CharacterVector();
        case LineMode: return LineSetting();
        default: return;
        }
    }

    void PlotterSetting()
    {
        enum { Speed = 5, ArcStep = 8, GlyphSet = 9, LongForm = 11 };
        const int code = in_.Value();
        if (code == Speed) {
            in_.Skip(in_.Value() == LongForm ? 5 : 3);
        } else if (code == ArcStep) {
            constexpr double Angles[] = {45, 30, 22.5, 15, 10, 5, 2, 1, 0.5, 0.25};
            in_.Skip(1);
            chordAngle_ = Angles[std::min<int>(in_.Value(), std::ssize(Angles) - 1)];
            in_.Skip(1);
        } else if (code == GlyphSet) {
            in_.Skip(3); // one stroke font serves every set and variant
        }
    }

    void TextSetting()
    {
        enum { Short = 14, Long = 15 };
        const int form = in_.Value();
        if (form != Short && form != Long)
            return;
        std::array<Point, 4> pairs;
        for (Point& pair : std::span(pairs).first(form == Long ? 4 : 3)) {
            const auto read = in_.Pair();
            if (!read)
                return;
            pair = *read;
        }
        const auto [size, direction, turnAndWidth, slantAndHeight] = pairs;
        text_.rotation = turnAndWidth.x;
        text_.widthFactor = TextFactor(turnAndWidth.y);
        if (form == Long) {
            const int slant = static_cast<int>(slantAndHeight.x);
            text_.slant = (slant & 0x7F) * (slant & 0x80 ? -1 : 1);
            text_.heightFactor = TextFactor(slantAndHeight.y);
        }
        text_.characterVector = Unit(direction) * (text_.heightFactor * size.y * 0.9999695);
    }

    void LineSetting()
    {
        const int mode = in_.Value();
        if (mode == 0) {
            pen_.SetSolid();
        } else if (mode < 8 && mode % 2 == 1) {
            pen_.SetFitted(mode & 2);
            pen_.ResumePattern();
        }
    }

    void LinePattern()
    {
        constexpr int MostElements = 16;
        const int count = in_.Value();
        if (count == 0)
            return pen_.ResumePattern();
        if (count == 1)
            return pen_.SetSolid();
        if (count > MostElements)
            return;
        std::vector<Dash> pattern;
        while (std::ssize(pattern) < count) {
            const auto pair = in_.Pair();
            if (!pair)
                return;
            for (const double element : {pair->x, pair->y})
                pattern.push_back({std::abs(element) * patternFactor_, element <= 0});
        }
        pattern.resize(count);
        pen_.SetPattern(std::move(pattern));
    }

    std::optional<Point> ArcOffset(bool large)
    {
        const auto high = large ? in_.Pair() : Point{};
        const auto low = high ? in_.Pair() : std::nullopt;
        return low ? std::optional(*high * 4096 + *low) : std::nullopt;
    }

    void Arc()
    {
        enum { CounterClockwise = 1, Solid = 2, FullCircle = 4, Large = 8, PastLast = 16 };
        const int code = in_.Value();
        if (code >= PastLast)
            return in_.Resynchronise();
        const auto toCentre = ArcOffset(code & Large);
        if (!toCentre)
            return;
        const Point spoke = -*toCentre;
        const auto toEnd = code & FullCircle ? spoke : ArcOffset(code & Large);
        if (!toEnd)
            return;

        double sweep = AngleOf(*toEnd) - AngleOf(spoke);
        if (code & CounterClockwise ? sweep <= 0 : sweep >= 0)
            sweep += code & CounterClockwise ? 360 : -360;
        const double angle = spoke == Point{} ? 180 : chordAngle_;
        const int chords = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / angle)));

        const Point centre = pen_.Position() + *toCentre;
        const auto draw = [&](Point to) { code& Solid ? pen_.DrawSolidTo(to) : pen_.DrawTo(to); };
        pen_.RestartPattern();
        for (int chord = 1; chord <= (code & FullCircle ? chords - 1 : chords); ++chord) {
            const Point next = centre + Rounded(Turned(spoke, sweep * chord / chords));
            if (next != pen_.Position())
                draw(next);
        }
        draw(centre + *toEnd);
        pen_.RestartPattern();
    }

    void ExtendedCommand()
    {
        enum { ByteList = 6, OtherByteList = 7, PairList = 13 };
        constexpr int CharacterRows = static_cast<int>(Extended::LastCharacter) + 1;
        const int code = in_.Value();
        if (code < CharacterRows)
            return Character(code);
        if (const int operands = IgnoredOperands(code); operands >= 0)
            return in_.Skip(operands);
        if (code == ByteList || code == OtherByteList)
            return in_.Skip(in_.Value());
        if (code == PairList) {
            in_.Skip(2);
            return in_.Skip(2 * in_.Value());
        }
        switch (Extended(code)) {
        case Extended::Symbol: {
            const int row = in_.Value();
            const int variant = std::min(row / CharacterRows, 4);
            return Character(row - variant * CharacterRows);
        }
        case Extended::SelectPen: return ChangePen(PenNumber());
        case Extended::FilledPolygon: return FilledPolygon();
        case Extended::Colour: return PenColour();
        case Extended::PenWidth: return PenWidth();
        case Extended::PolygonMode: return PolygonMode();
        default: return in_.Resynchronise();
        }
    }

    void FilledPolygon()
    {
        const int number = PenNumber();
        const int high = in_.Value() & 63;
        int count = high << 6 | (in_.Value() & 63);
        pen_.BeginOutline(number);
        while (count-- > 0)
            pen_.DrawTo(pen_.Position() + in_.UncheckedPair());
        pen_.EndPolygon();
    }

    void PolygonMode()
    {
        if (const int number = in_.Number(3) & 0xFFFF; number != 0)
            pen_.BeginOutline(number);
        else if (pen_.InPolygon())
            pen_.EndPolygon();
        else
            in_.Resynchronise();
    }

    void PenColour()
    {
        const auto number = static_cast<std::uint16_t>(in_.Number(3));
        const std::array inks = {in_.Number(2), in_.Number(2), in_.Number(2), in_.Number(2)};
        const auto light = [&](int ink) { return std::max(255 - inks[3] - inks[ink], 0); };
        encoder_.SetPenColor(number, light(0) << 16 | light(2) << 8 | light(1));
    }

    void PenWidth()
    {
        in_.Skip(1);
        const int number = PenNumber();
        pen_.Select(number);
        encoder_.SetPenWidth(number, in_.Value());
        in_.Skip(12);
    }

    RecordReader in_;
    imaging::Encoder encoder_;
    Pen pen_;
    TextStyle text_;
    bool penDown_ = false;
    int patternFactor_ = 1;
    double chordAngle_ = 5;
};

} // namespace

void Interpret(const Job& job, imaging::CodeSink& sink)
{
    if (job.stepsPerInch <= 0)
        throw platform::FormatError("The plotter's resolution is not known.");
    Interpreter(job, sink).Run();
}

platform::Bytes Interpret(const Job& job)
{
    imaging::CodeInMemory plot;
    Interpret(job, plot);
    return plot.Take();
}

} // namespace plugins::calcomp
