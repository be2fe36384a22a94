#include "shopfloor/settings/ui/job_defaults_page.h"

#include "platform/text.h"
#include "records/media.h"
#include "records/units.h"
#include "uistrings/jobs.h"
#include "uistrings/platform_ui.h"
#include "uistrings/settings_keys.h"

#include <QCheckBox>
#include <QComboBox>

#include <fmt/format.h>

namespace shopfloor {
namespace {

namespace ui = platform::ui;
namespace lists = job_default_lists;

/// Within this many dots, either way round, a size is taken to be a listed one.
constexpr int PaperTolerance = 2;
/// The program keeps the pen set in a buffer of 260 bytes, its zero included.
constexpr int LongestProgramPath = 259;

ui::Choices MediaChoices()
{
    ui::Choices choices;
    for (int code = 1; code <= lists::MediaEntries; ++code)
        choices.emplace_back(records::LoadMediaTypeName(static_cast<records::Media>(code)),
                             code - 1);
    return choices;
}

ui::Choices BorderChoices(records::Units units)
{
    ui::Choices choices{{msg::ChoiceNone, 0}};
    for (std::size_t index = 1; index < lists::BorderRemovals.size(); ++index) {
        const double inches = lists::BorderRemovals[index] / double(records::BaseDpi);
        const std::string text = platform::LocalizeDecimalPoint(
            units == records::Units::Inches
                ? fmt::format("{:.2f} {}", inches, msg::InchUnit.wording)
                : fmt::format("{:.1f} {}", inches * records::MillimetresPerInch,
                              msg::MillimetreUnit.wording));
        choices.emplace_back(ui::ToQt(text), static_cast<int>(index));
    }
    return choices;
}

ui::Choices ScaleChoices()
{
    ui::Choices choices{{"Fit to paper", 0}};
    for (std::size_t index = 1; index < lists::Scales.size(); ++index)
        choices.emplace_back(ui::ToQt(platform::LocalizeDecimalPoint(
                                 fmt::format("{:g}%", lists::Scales[index] * 100))),
                             static_cast<int>(index));
    return choices;
}

ui::Choices AlignmentChoices()
{
    return {{msg::ChoiceNone, 0},        {msg::AlignedCentre, 1},      {msg::AlignedRightCentre, 2},
            {msg::AlignedTop, 3},        {msg::AlignedBottom, 4},      {msg::AlignedLeft, 5},
            {msg::AlignedRight, 6},      {msg::AlignedTopLeft, 7},     {msg::AlignedTopRight, 8},
            {msg::AlignedBottomLeft, 9}, {msg::AlignedBottomRight, 10}};
}

ui::Choices OrientationChoices()
{
    using namespace lists;
    return {{msg::ChoiceNone, Upright},
            {"Turned 90°", Turned90},
            {"Turned 180°", Turned180},
            {"Turned 270°", Turned270},
            {msg::Mirrored, Mirrored}};
}

ui::Bound<int> IndexOf(ListChoice& choice)
{
    return {[&choice] { return choice.index; },
            [&choice](const int& index) { choice.index = index; }};
}

std::string CustomSizeText(double width, double height, records::Units units)
{
    if (units == records::Units::Inches)
        return platform::LocalizeDecimalPoint(
            fmt::format("{:3.2f} x {:3.2f} {}", width, height, msg::InchUnit.wording));
    return fmt::format("{:3.0f} x {:3.0f} {}", width * records::MillimetresPerInch,
                       height * records::MillimetresPerInch, msg::MillimetreUnit.wording);
}

} // namespace

CJobDefaultsPageBase::CJobDefaultsPageBase(JobDefaultFields& fields, records::Units borderUnits,
                                           PaperSource papers, UnitsSource units)
    : Form("Job Defaults"), fields_(fields), papers_(std::move(papers)), units_(std::move(units))
{
    ui::PathEdit* penSet =
        AddPath("penSet", "&Pen set:", fields.PenSet, ui::PathKind::ExistingFile,
                {.title = "Default Pen Set", .filter = "Pen sets|*.pen|All files|*.*||"},
                LongestProgramPath);
    penSet->setToolTip("The pen set that new drawings are printed with");
    AddNumber("copies", "&Copies:", fields.Copies, 1, 9)->setToolTip("Copies of each new drawing");

    paper_ = new QComboBox;
    paper_->setToolTip("The paper of new drawings");
    AddRow("paper", "P&aper:", paper_);
    auto_ = AddCheck("autoPaper", "Paper as &large as the drawing", fields.AutoPaperSize);
    Bind([this] { paperWidth_ = fields_.PaperWidth, paperHeight_ = fields_.PaperHeight; },
         [this] { fields_.PaperWidth = paperWidth_, fields_.PaperHeight = paperHeight_; });
    EnableWhen(paper_, [this] { return !auto_->isChecked(); });
    connect(paper_, &QComboBox::currentIndexChanged, this, &CJobDefaultsPageBase::OnPaperSelChange);

    AddChoice("media", "&Media:", IndexOf(fields.Media), MediaChoices())
        ->setToolTip("The medium that new drawings are printed on");
    AddChoice("borderRemoval", "&Border removal:", IndexOf(fields.BorderRemoval),
              BorderChoices(borderUnits))
        ->setToolTip("How much of a drawing's edge is left out");
    AddChoice("scale", "&Scale:", IndexOf(fields.Scale), ScaleChoices())
        ->setToolTip("The scale of new drawings");
    AddChoice("alignment", "Alig&nment:", IndexOf(fields.Alignment), AlignmentChoices())
        ->setToolTip("Where a drawing lies on its paper");
    AddChoice("orientation", "&Orientation:", IndexOf(fields.Orientation), OrientationChoices())
        ->setToolTip("How new drawings are turned or mirrored");
    RefreshPaperList();
}

void CJobDefaultsPageBase::showEvent(QShowEvent* event)
{
    RefreshPaperList();
    Form::showEvent(event);
}

void CJobDefaultsPageBase::RefreshPaperList()
{
    shown_ = papers_();
    filling_ = true;
    paper_->clear();
    for (const PaperSizeEntry& entry : shown_)
        paper_->addItem(ui::ToQt(entry.Label()));
    const auto found = FindPaperSizeWithin(paperWidth_, paperHeight_, shown_, PaperTolerance);
    if (found) {
        paper_->setCurrentIndex(*found);
    } else {
        paper_->addItem(ui::ToQt(CustomSizeText(paperWidth_, paperHeight_, units_())));
        paper_->setCurrentIndex(paper_->count() - 1);
    }
    filling_ = false;
}

void CJobDefaultsPageBase::OnPaperSelChange(int index)
{
    if (filling_ || index < 0)
        return;
    // The entry of the page's own size is chosen again: nothing changes.
    if (index >= std::ssize(shown_))
        return;
    if (paper_->count() > std::ssize(shown_)) {
        filling_ = true;
        paper_->removeItem(paper_->count() - 1);
        filling_ = false;
    }
    const PaperSizeEntry& entry = shown_[static_cast<std::size_t>(index)];
    const double toInches = entry.Metric ? 1 / records::MillimetresPerInch : 1;
    paperWidth_ = entry.Width * toInches;
    paperHeight_ = entry.Height * toInches;
    NoteChange();
}

} // namespace shopfloor
