#include "plotengine/jdx/jdx_interpreter.h"

#include "graphics/pens/pen_table.h"
#include "platform/files.h"
#include "platform/text.h"
#include "records/image.h"
#include "records/label_info.h"

namespace plotengine {
namespace {

using records::Alignment;

enum class Record : std::uint16_t {
    Pens = 1,
    Job = 2,
    Placement = 3,
    Paper = 21,
    Folding = 22,
    Window = 25,
    Alignment = 29,
    Text = 56,
    Header = imaging::JdxParser::HeaderRecord,
};

/// One key with its value.
class Field {
public:
    Field(const imaging::keyValue& pair) : pair_(pair) {}

    bool Is(std::string_view key) const { return platform::EqualsNoCase(pair_.key, key); }
    const std::string& Text() const { return pair_.value; }
    int Number() const { return platform::LeadingInteger(pair_.value); }
    /// The value when it is 1 or 2.
    int OneOrTwo(int otherwise) const
    {
        return Number() == 1 || Number() == 2 ? Number() : otherwise;
    }
    int Length(bool metric) const { return JdxParseLength(pair_.value, metric); }

private:
    const imaging::keyValue& pair_;
};

/// Far beyond any sheet, and small enough that two of them can be added.
constexpr int LongestLength = 500'000'000;

void Shift(int& offset, int by)
{
    offset = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{offset} + by, -LongestLength, LongestLength));
}

std::span<graphics::Pen> PenRange(std::string_view text, graphics::PenTable& table)
{
    const auto pen = [&](std::string_view number) {
        return std::clamp<int>(platform::LeadingInteger(number), 0, table.pens.size() - 1);
    };
    const std::size_t dash = text.find('-');
    const int first = pen(text.substr(0, dash));
    const int last = dash == text.npos ? first : pen(text.substr(dash + 1));
    return std::span(table.pens).subspan(first, std::max(last - first + 1, 0));
}

/// Red, green and blue, with blanks between them.
graphics::Colour ParseColour(std::string_view text)
{
    std::vector<std::string> parts = platform::Tokens(text);
    parts.resize(3);
    graphics::Colour colour = 0;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        colour = colour << 8 | std::clamp(platform::LeadingInteger(*part), 0, UINT8_MAX);
    return colour;
}

} // namespace

int JdxParseLength(std::string_view value, bool metric)
{
    return JdxLengthToUnits(platform::LeadingReal(value), metric);
}

std::uint8_t JdxPatternIndex(int number)
{
    // The file counts its greys from white, the pattern table from black.
    constexpr std::uint8_t Greys = 16;
    const auto pattern = static_cast<std::uint8_t>(number);
    return pattern <= Greys ? Greys - pattern : pattern;
}

int JdxLengthToUnits(double value, bool metric)
{
    constexpr double InchesPerMillimetre = 0.03937007874015748;
    constexpr double HalfDot = 13;
    const double dots = value * records::BaseDpi;
    return static_cast<int>(std::clamp<double>(
        metric ? (dots + HalfDot) * InchesPerMillimetre : dots, -LongestLength, LongestLength));
}

void SelectJdxMediaSize(int code, records::StoredImage& drawing)
{
    // Short side, long side. Code 0 is A0.
    constexpr std::pair<int, int> Sizes[] = {
        {13244, 18724}, {9354, 13244}, {6614, 9354}, {4677, 6614}, {3307, 4677},
        {13600, 17600}, {8800, 13600}, {6800, 8800}, {4400, 6800}, {3400, 4400},
        {14400, 19200}, {9600, 14400}, {7200, 9600}, {4800, 7200}, {3600, 4800},
        {11133, 15748}, {7874, 11133}, {5559, 7874}, {3937, 5559}, {12000, 16800},
        {7874, 11023},  {11023, 15748}};
    std::tie(drawing.PaperHeight, drawing.PaperWidth) =
        Sizes[code > 0 && code < std::ssize(Sizes) ? code : 0];
    drawing.PaperRule = records::PaperRule::Keep;
}

void ApplyJdxRotation(records::StoredImage& drawing, int code)
{
    constexpr int Fixed = 4;
    constexpr int Automatic = 5;
    switch (code) {
    case 0:
    case 90:
    case 180:
    case 270: drawing.SetRotation(code); break;
    case 1:
    case 3: drawing.SetRotation(code * 90); break;
    case Fixed:
    case Automatic:
        drawing.SetRotation(0);
        drawing.JdxAutoRotate = code == Automatic;
        break;
    default: break;
    }
}

bool JdxInterpreter::ParseJDXFile(const std::string& path)
{
    return imaging::JdxParser("2.0").ParseFromFile(
        path, [this](std::uint16_t record, Pairs pairs) { JdxCallback(record, pairs); });
}

void JdxInterpreter::JdxCallback(std::uint16_t number, Pairs pairs)
{
    const auto record = static_cast<Record>(number);
    if (record == Record::Header) {
        for (const Field field : pairs) {
            if (field.Is("UNIT"))
                metric_ = !platform::EqualsNoCase(field.Text(), "Inches");
        }
    }
    if (pens_ != nullptr) {
        if (record == Record::Pens)
            OnPens(pairs);
        return;
    }
    switch (record) {
    case Record::Job: return OnJob(pairs);
    case Record::Placement: return OnPlacement(pairs);
    case Record::Paper: return OnPaper(pairs);
    case Record::Folding: return OnFolding(pairs);
    case Record::Window: return OnWindow(pairs);
    case Record::Alignment: return OnAlignment(pairs);
    case Record::Text: return OnText(pairs);
    default: return;
    }
}

void JdxInterpreter::OnPens(Pairs pairs) const
{
    std::span<graphics::Pen> range = PenRange("1", *pens_);
    for (const Field field : pairs) {
        if (field.Is("PN"))
            range = PenRange(field.Text(), *pens_);
    }
    for (const Field field : pairs) {
        for (graphics::Pen& pen : range) {
            if (field.Is("PW")) {
                pen.width = std::clamp<int>(field.Length(metric_), 0, INT16_MAX);
            } else if (field.Is("PP")) {
                pen.pattern = JdxPatternIndex(field.Number());
            } else if (field.Is("PC")) {
                pen.colour = ParseColour(field.Text());
            } else if (field.Is("TR")) {
                pen.transparency = static_cast<records::PenTransparency>(field.Number() == 1);
            }
        }
    }
}

void JdxInterpreter::OnJob(Pairs pairs) const
{
    for (const Field field : pairs) {
        if (field.Is("CO"))
            drawing_->Copies = field.Number();
        else if (field.Is("JI"))
            drawing_->JobId = field.Number();
        else if (field.Is("AI"))
            drawing_->AccountId = field.Number();
        else if (field.Is("UI"))
            drawing_->UserId = field.Number();
        else if (field.Is("CM"))
            drawing_->JdxCopyMode = field.Number() != 0;
    }
}

void JdxInterpreter::OnPlacement(Pairs pairs) const
{
    records::Image& drawing = *drawing_;
    bool rotatesItself = false;
    for (const Field field : pairs) {
        if (field.Is("XS") || field.Is("YS")) {
            drawing.Scale = platform::LeadingReal(field.Text());
        } else if (field.Is("AS") && field.Number() != 0) {
            drawing.Scale = 0;
        } else if (field.Is("RO") && !rotatesItself) {
            ApplyJdxRotation(drawing, field.Number());
        } else if (field.Is("AR")) {
            drawing.JdxAutoRotate = field.OneOrTwo(0);
            rotatesItself |= drawing.JdxAutoRotate != 0;
        } else if (field.Is("MR")) {
            drawing.Mirror = (field.Number() & 0xF) != 0;
        } else if (field.Is("LC") && field.Number() != 0) {
            drawing.Rotate180 = !drawing.Rotate180;
        } else if (field.Is("ES")) {
            drawing.ScalePens = field.Number() == 0;
        } else if (field.Is("SU") || field.Is("SD") || field.Is("SL") || field.Is("SR")) {
            const int length = field.Length(metric_);
            Shift(field.Is("SU") || field.Is("SD") ? drawing.YOffset : drawing.XOffset,
                  field.Is("SU") || field.Is("SL") ? -length : length);
            drawing.Alignment = Alignment::None;
        }
    }
}

void JdxInterpreter::OnPaper(Pairs pairs) const
{
    using records::PaperRule;
    bool sizeGiven = false;
    for (const Field field : pairs) {
        if (field.Is("PF")) {
            SelectJdxMediaSize(field.Number(), *drawing_);
            sizeGiven = true;
        } else if (field.Is("ME")) {
            drawing_->Media = static_cast<records::Media>(field.OneOrTwo(0) + 1);
        } else if (field.Is("AF") && !sizeGiven) {
            drawing_->PaperRule = field.Number() != 0 ? PaperRule::Automatic : PaperRule::Default;
        } else if (field.Is("RM")) {
            drawing_->RollFit = static_cast<records::RollFit>(
                field.OneOrTwo(static_cast<int>(records::RollFit::Exact)));
        }
    }
}

void JdxInterpreter::OnFolding(Pairs pairs) const
{
    constexpr int FolderOptions[] = {0, 1, 2, 4, 3};
    records::FoldSettings& fold = drawing_->Fold;
    drawing_->FoldGiven = false;
    for (const Field field : pairs) {
        if (field.Is("FO")) {
            drawing_->FoldGiven = true;
            if (field.Number() >= 0 && field.Number() < std::ssize(FolderOptions))
                fold.FolderOptions = FolderOptions[field.Number()];
        } else if (field.Is("ME")) {
            fold.FoldMethod = field.OneOrTwo(0);
        } else if (field.Is("LE")) {
            fold.FoldHeight = field.Length(metric_);
        } else if (field.Is("WI")) {
            fold.FoldWidth = field.Length(metric_);
        } else if (field.Is("BE") && platform::LeadingReal(field.Text()) != 0) {
            fold.FoldBinding = field.Length(metric_);
        } else if (field.Is("FR")) {
            fold.FoldOrientation = field.Number() != 0;
        }
    }
}

void JdxInterpreter::OnWindow(Pairs pairs) const
{
    records::Image& drawing = *drawing_;
    for (const Field field : pairs) {
        if (field.Is("FM")) {
            if (const int mode = field.Number(); mode >= 0 && mode <= 2) {
                drawing.WhiteOutFlag = mode == 1;
                drawing.WindowFlag = mode == 2;
            }
            drawing.WindowLeft = drawing.WindowTop = 0;
        } else if (field.Is("AX")) {
            drawing.WindowLeft = field.Length(metric_);
        } else if (field.Is("AY")) {
            drawing.WindowTop = field.Length(metric_);
        } else if (field.Is("AW")) {
            Shift(drawing.WindowRight = drawing.WindowLeft, field.Length(metric_));
        } else if (field.Is("AH")) {
            Shift(drawing.WindowBottom = drawing.WindowTop, field.Length(metric_));
        }
    }
}

void JdxInterpreter::OnAlignment(Pairs pairs)
{
    constexpr int Centred = 2;
    for (const Field field : pairs) {
        if (field.Is("LR"))
            horizontalCode_ = field.Number();
        else if (field.Is("TB"))
            verticalCode_ = field.Number();
    }
    const auto isEdge = [](int code) { return code == 0 || code == 1; };
    if (isEdge(horizontalCode_) && isEdge(verticalCode_))
        drawing_->Alignment = (horizontalCode_ == 0 ? Alignment::Left : Alignment::Right) |
                              (verticalCode_ == 0 ? Alignment::Top : Alignment::Bottom);
    else if (horizontalCode_ == Centred || verticalCode_ == Centred)
        drawing_->Alignment = Alignment::Centre;
    else
        drawing_->Alignment = Alignment::BottomRight;
}

void JdxInterpreter::OnText(Pairs pairs) const
{
    constexpr int QuarterTurn = 900;
    constexpr double LargestSize = 100'000;
    for (const Field field : pairs) {
        if (field.Is("FS"))
            textSheet_->Size = static_cast<int>(
                std::clamp(platform::LeadingReal(field.Text()) * 10, 0.0, LargestSize));
        else if (field.Is("TM"))
            drawing_->YOffset = field.Length(metric_);
        else if (field.Is("LM"))
            drawing_->XOffset = field.Length(metric_);
        else if (field.Is("OR"))
            textSheet_->TextAngle = field.Number() != 0 ? QuarterTurn : 0;
    }
}

void ApplyJdxPens(const records::Image& drawing, graphics::PenTable& pens)
{
    // A damaged header still gives the pens that it had set before the fault.
    if (drawing.FileFormat == records::FileFormat::VectorCode && drawing.PlotControlFlag &&
        platform::FileExists(drawing.PlotControlFileName))
        static_cast<void>(JdxInterpreter(pens).ParseJDXFile(drawing.PlotControlFileName));
}

} // namespace plotengine
