#include "shopfloor/pens/ui/pen_sheet.h"

#include "graphics/vector/painter/pattern_brush.h"
#include "platform/ui/label.h"
#include "shopfloor/pens/ui/pattern_editor.h"
#include "shopfloor/pens/ui/pen_sample.h"
#include "shopfloor/pens/ui/pen_table_model.h"
#include "shopfloor/pens/ui/pen_window.h"
#include "shopfloor/shell/station.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <functional>

namespace shopfloor::pens {
namespace {

namespace ui = platform::ui;
using records::PenRecord;

constexpr double DotsPerInch = 400;
constexpr int GreatestSetWidth = 398;
constexpr int GreyPatterns = 16;

/// How a length in dots is shown and typed in one unit.
struct DotUnit {
    const char* suffix;
    double perDot; ///< Units in one dot.
    int decimals;
    double roundUp; ///< Added before a typed length is cut to whole dots.
};

/// The width page's units, by `PenWidthUnit`.
constexpr DotUnit PenWidthUnits[] = {{" dots", 1, 0, 0},
                                     {" mm", 25.4 / DotsPerInch, 2, 0.499},
                                     {" mils", 1000 / DotsPerInch, 0, 0.499},
                                     {" cm", 2.54 / DotsPerInch, 3, 0.499}};
/// The all-pens page's units: inches, millimetres, centimetres, dots.
constexpr DotUnit SetWidthUnits[] = {{" in", 1 / DotsPerInch, 3, 0},
                                     {" mm", 25.4 / DotsPerInch, 2, 0.999},
                                     {" cm", 2.54 / DotsPerInch, 3, 0.999},
                                     {" dots", 1, 0, 0}};

/// A length in dots, shown in a unit; each step is one dot.
class DotsSpin final : public QDoubleSpinBox {
public:
    static constexpr double AnyLength = 1e6;

    DotsSpin(int least, int most) : least_(least), most_(most) { SetUnit(PenWidthUnits[0]); }

    void SetUnit(const DotUnit& unit)
    {
        const int dots = Dots();
        unit_ = unit;
        const QSignalBlocker quiet(this);
        setDecimals(unit.decimals);
        setSuffix(unit.suffix);
        setSingleStep(unit.perDot);
        // Any length can be typed; it is held to the bounds when it is taken.
        setRange(least_ * unit.perDot, AnyLength);
        SetDots(dots);
    }

    void SetDots(int dots)
    {
        dots_ = std::clamp(dots, least_, most_);
        const QSignalBlocker quiet(this);
        setValue(dots_ * unit_.perDot);
        shown_ = value();
    }

    int Dots() const { return dots_; }

    /// What the operator typed, in whole dots. The length as shown is rounded to the unit's
    /// places, so it is read back only once the operator has changed it.
    void Take()
    {
        const double typed = value();
        if (typed != 0 && typed != shown_)
            dots_ = std::clamp(int(typed / unit_.perDot + unit_.roundUp), least_, most_);
    }

    void stepBy(int steps) override
    {
        SetDots(dots_ + steps);
        emit valueChanged(value());
    }

private:
    int least_, most_;
    int dots_ = 0;
    double shown_ = 0;
    DotUnit unit_{};
};

/// Sixteen swatches of the pattern table, two rows of eight, with a scroll bar through the rest.
class PatternSwatches final : public QWidget {
public:
    static constexpr int Columns = 8, Side = 32, LastRow = 30;

    PatternSwatches(const records::FillPatternTable& patterns, int& pattern,
                    std::function<void()> chosen)
        : patterns_(patterns),
          pattern_(pattern),
          chosen_(std::move(chosen)),
          scroll_(new QScrollBar(Qt::Vertical, this))
    {
        setObjectName("swatches");
        setFocusPolicy(Qt::StrongFocus);
        scroll_->setRange(0, LastRow);
        scroll_->setPageStep(2);
        setFixedSize(Columns * Side + scroll_->sizeHint().width() + 2, 2 * Side + 2);
        scroll_->setGeometry(Columns * Side + 2, 0, scroll_->sizeHint().width(), height());
        connect(scroll_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }

    void ShowChosen() { scroll_->setValue(std::min(pattern_ / Columns, LastRow)); }

private:
    QRect SwatchRect(int place) const
    {
        return {place % Columns * Side, place / Columns * Side, Side, Side};
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int place = 0; place < 2 * Columns; ++place) {
            const int number = scroll_->value() * Columns + place;
            const QRect area = SwatchRect(place);
            const bool chosen = number == pattern_;
            painter.fillRect(area,
                             palette().color(chosen ? QPalette::Highlight : QPalette::Button));
            graphics::DrawPatternFill(painter, area.adjusted(3, 3, -3, -3), Qt::white,
                                      patterns_.Patterns.at(static_cast<std::size_t>(number)));
            if (chosen && hasFocus()) {
                painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
                painter.drawRect(area.adjusted(1, 1, -2, -2));
            }
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        for (int place = 0; place < 2 * Columns; ++place) {
            if (SwatchRect(place).contains(event->position().toPoint())) {
                Choose(scroll_->value() * Columns + place);
                return;
            }
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        int pattern = pattern_;
        switch (event->key()) {
        case Qt::Key_Home: pattern = 0; break;
        case Qt::Key_Left: --pattern; break;
        case Qt::Key_Right: ++pattern; break;
        case Qt::Key_Up: pattern -= Columns; break;
        case Qt::Key_Down: pattern += Columns; break;
        default: QWidget::keyPressEvent(event); return;
        }
        constexpr int Count = records::FillPatternTable::Count;
        Choose((pattern % Count + Count) % Count);
        // Keep the chosen pattern in sight.
        const int first = scroll_->value() * Columns;
        if (pattern_ < first || pattern_ >= first + 2 * Columns)
            ShowChosen();
    }

    void Choose(int pattern)
    {
        pattern_ = pattern;
        update();
        chosen_();
    }

    const records::FillPatternTable& patterns_;
    int& pattern_;
    std::function<void()> chosen_;
    QScrollBar* scroll_;
};

ui::Choices UnitChoices(const DotUnit (&units)[4], const std::array<const char*, 4>& names)
{
    ui::Choices choices;
    for (std::size_t i = 0; i < std::size(units); ++i)
        choices.emplace_back(names[i], static_cast<int>(i));
    return choices;
}

} // namespace

CPenSheet::Page CPenSheet::FirstPageFor(int column)
{
    switch (column) {
    case NumberColumn: return MappingPage;
    case WidthColumn: return WidthPage;
    case ShapeColumn: return ShapePage;
    case TransparencyColumn: return TransparencyPage;
    default: return PatternPage;
    }
}

CPenSheet::CPenSheet(CPenView& view, int row, Page first)
    : Sheet(QString("Pen %1").arg(view.Model().Pen(row).Number), &view),
      view_(view),
      row_(row),
      before_(view.Model().Pen(row)),
      working_(before_)
{
    const records::PenSetRecord& set = view.Document().Set();
    set_ = {.HighestPen = static_cast<int>(std::clamp<std::uint32_t>(set.PenCount, 1, 256)) - 1,
            .ScalePens = set.ScalePens,
            .MinWidth = set.MinWidth,
            .MaxWidth = set.MaxWidth,
            .MappingFlags = static_cast<std::uint16_t>(set.MappingFlags)};
    const records::FillPatternTable& patterns = view.GetStation().Patterns();
    const auto sample = [this, &patterns](ui::Form& page) {
        auto* window = new CPenSampleWnd(working_, patterns);
        page.AddRow("sample", {}, window);
        samples_.push_back(window);
    };
    const auto follow = [this](ui::Form& page) {
        connect(&page, &ui::Form::Changed, this, [this, &page] {
            page.Store();
            Refresh();
        });
    };

    ui::Form& pattern = AddPage("Pattern");
    auto* swatches =
        new PatternSwatches(patterns, working_.Pattern, [&pattern] { pattern.NoteChange(); });
    pattern.AddRow("patterns", "&Patterns:", swatches);
    auto* grey = new QSlider(Qt::Horizontal);
    grey->setRange(0, GreyPatterns);
    pattern.AddRow("grey", "&Grey:", grey);
    pattern.Bind(
        [this, swatches, grey] {
            swatches->ShowChosen();
            const QSignalBlocker quiet(grey);
            grey->setValue(working_.Pattern <= 20 ? std::min(working_.Pattern, GreyPatterns) : 0);
        },
        [this, &patterns] {
            working_.PatternName =
                patterns.Patterns.at(static_cast<std::size_t>(working_.Pattern)).Name;
        });
    connect(grey, &QSlider::valueChanged, this, [this, swatches, &pattern](int value) {
        working_.Pattern = value;
        swatches->ShowChosen();
        swatches->update();
        pattern.NoteChange();
    });
    sample(pattern);
    follow(pattern);

    ui::Form& width = AddPage("Width");
    auto* widthSpin = new DotsSpin(LeastPenWidth, GreatestPenWidth);
    width.AddRow("width", "&Width:", widthSpin);
    QButtonGroup* units = width.AddRadios(
        "unit", "Show in", working_.WidthUnit,
        UnitChoices(PenWidthUnits, {"&Dots", "&Millimetres", "M&ils", "&Centimetres"}));
    const auto showUnit = [this, widthSpin] {
        widthSpin->SetUnit(PenWidthUnits[std::clamp(int(working_.WidthUnit), 0, 3)]);
    };
    width.Bind(
        [this, widthSpin, showUnit] {
            widthSpin->SetDots(working_.Width);
            showUnit();
        },
        [this, widthSpin] {
            widthSpin->Take();
            working_.Width = widthSpin->Dots();
        });
    connect(widthSpin, &QDoubleSpinBox::valueChanged, &width, &ui::Form::NoteChange);
    connect(units, &QButtonGroup::idClicked, this, [this, showUnit, widthSpin](int unit) {
        widthSpin->Take();
        working_.WidthUnit = static_cast<records::PenWidthUnit>(unit);
        showUnit();
    });
    sample(width);
    follow(width);

    ui::Form& shape = AddPage("Ends");
    shape.AddRadios("shape", "Line ends", working_.Shape,
                    {{"&Round", records::PenShape::Round},
                     {"&Square", records::PenShape::Square},
                     {"&Flat", records::PenShape::Flat}});
    sample(shape);
    follow(shape);

    ui::Form& transparency = AddPage("Transparency");
    transparency.AddRadios(
        "transparency", "The pen's ink", working_.Transparency,
        {{"&Transparent: what lies under it shows through", records::PenTransparency::Transparent},
         {"&Opaque: it covers what lies under it", records::PenTransparency::Opaque},
         {"&Exclusive or: it turns what lies under it over",
          records::PenTransparency::ExclusiveOr}});
    sample(transparency);
    follow(transparency);

    ui::Form& all = AddPage("All Pens");
    all.AddNumber("highestPen", "&Highest pen in use:", set_.HighestPen, 1, 255);
    auto* least = new DotsSpin(0, GreatestSetWidth);
    auto* most = new DotsSpin(0, GreatestSetWidth);
    all.AddRow("minWidth", "Le&ast width:", least);
    all.AddRow("maxWidth", "&Greatest width:", most);
    QButtonGroup* allUnits = all.AddRadios(
        "setUnit", "Show in", setWidthUnit_,
        UnitChoices(SetWidthUnits, {"&Inches", "&Millimetres", "&Centimetres", "&Dots"}));
    all.AddRadios("scaling", "Widths",
                  {[this] { return set_.ScalePens == 0   ? 0
                                   : set_.ScalePens == 1 ? 1
                                                         : -1; },
                   [this](const int& scaling) { set_.ScalePens = std::uint16_t(scaling); }},
                  {{"as &written", 0}, {"&scaled with the drawing", 1}});
    all.Bind(
        [this, least, most] {
            for (DotsSpin* spin : {least, most})
                spin->SetUnit(SetWidthUnits[setWidthUnit_]);
            least->SetDots(set_.MinWidth);
            most->SetDots(set_.MaxWidth);
        },
        [this, least, most] {
            least->Take();
            most->Take();
            set_.MinWidth = least->Dots();
            set_.MaxWidth = most->Dots();
        });
    // The least width never passes the greatest, nor the greatest the least.
    connect(least, &QDoubleSpinBox::valueChanged, &all, [&all, least, most] {
        least->Take();
        most->Take();
        if (least->Dots() > most->Dots())
            least->SetDots(most->Dots());
        all.NoteChange();
    });
    connect(most, &QDoubleSpinBox::valueChanged, &all, [&all, least, most] {
        least->Take();
        most->Take();
        if (most->Dots() < least->Dots())
            most->SetDots(least->Dots());
        all.NoteChange();
    });
    connect(allUnits, &QButtonGroup::idClicked, this, [this, least, most](int unit) {
        setWidthUnit_ = unit;
        for (DotsSpin* spin : {least, most}) {
            spin->Take();
            spin->SetUnit(SetWidthUnits[unit]);
        }
    });
    sample(all);
    follow(all);

    shell::Station& station = view.GetStation();
    auto editor = std::make_unique<CPenEditPage>(
        working_, station.Patterns(), [&station] { return station.Values().Folders.Pens; });
    follow(*editor);
    AddPage(std::move(editor));

    // Filled now, so that an Apply without a look at the page keeps the set's flags.
    ui::Form& mapping = AddPage("Mapping");
    mapping.AddNote("mappingNote", "A drawing's own pen commands count for these:");
    using records::PenMapping;
    static constexpr std::pair<const char*, PenMapping> Flags[] = {
        {"Pen &widths", PenMapping::Widths},
        {"Pen &colours", PenMapping::Colours},
        {"Pen &fills", PenMapping::Fills},
        {"Pen &screening", PenMapping::Screening},
        {"Pen &transparency", PenMapping::Transparency},
        {"Colours &to patterns", PenMapping::ColoursToPatterns},
        {"&Alternate fill", PenMapping::AlternateFill},
        {"Option &A", PenMapping::OptionA},
        {"Option &B: diffuse grey rasters", PenMapping::OptionB}};
    int position = 0;
    for (const auto& [text, flag] : Flags) {
        const std::string name = "mapping" + std::to_string(position++);
        mapping.AddCheck(name.c_str(), text, ui::Bit(set_.MappingFlags, flag));
    }
    follow(mapping);

    OnApply([this] { ApplyToSet(); });
    findChild<QTabWidget*>("pages")->setCurrentIndex(first);

    auto* pens = new QScrollBar(Qt::Vertical);
    pens->setObjectName("pens");
    pens->setToolTip("Step to another pen; what you changed is applied first");
    pens->setRange(0, std::max(view.Model().rowCount() - 1, 0));
    pens->setPageStep(5);
    pens->setValue(row);
    body_->addWidget(pens);
    connect(pens, &QScrollBar::valueChanged, this, [this, pens](int next) {
        StepTo(next);
        if (row_ != next) {
            const QSignalBlocker quiet(pens);
            pens->setValue(row_);
        }
    });
}

void CPenSheet::StepTo(int row)
{
    if (row == row_ || row < 0 || row >= view_.Model().rowCount() || !DialogBase::Apply())
        return;
    row_ = row;
    before_ = working_ = view_.Model().Pen(row);
    setWindowTitle(QString("Pen %1").arg(working_.Number));
    for (ui::Form* page : findChildren<ui::Form*>())
        page->Load();
    view_.Table().setCurrentIndex(view_.Model().index(row, view_.Table().currentIndex().column()));
    Refresh();
}

void CPenSheet::Refresh()
{
    for (CPenSampleWnd* sample : samples_)
        sample->update();
}

void CPenSheet::ApplyToSet()
{
    PenTableModel& model = view_.Model();
    model.PutPen(row_, working_);
    shell::Station& station = view_.GetStation();
    station.Patterns().Patterns.at(static_cast<std::size_t>(working_.Pattern)).Name =
        working_.PatternName;

    records::PenSetRecord& set = view_.Document().Edit();
    set.ScalePens = set_.ScalePens;
    set.MinWidth = set_.MinWidth;
    set.MaxWidth = set_.MaxWidth;
    set.PenCount = static_cast<std::uint32_t>(std::clamp(set_.HighestPen + 1, 1, 256));
    set.MappingFlags = static_cast<records::PenMapping>(set_.MappingFlags);
    // New pen sets take the mapping chosen last.
    constexpr std::uint16_t StationFlags = 0x1FF;
    station.Values().PenMapping =
        static_cast<records::PenMapping>(set_.MappingFlags & StationFlags);
    model.SetChanged();
}

void ShowPenSheet(CPenView& view)
{
    const QModelIndex cell = view.Table().currentIndex();
    if (cell.isValid())
        ShowPenSheet(view, CPenSheet::FirstPageFor(cell.column()));
}

void ShowPenSheet(CPenView& view, CPenSheet::Page first)
{
    const QModelIndex cell = view.Table().currentIndex();
    if (!cell.isValid())
        return;
    CPenSheet sheet(view, cell.row(), first);
    if (sheet.Run() && sheet.Before() != sheet.Working())
        view.Model().PushPenEdit(sheet.Row(), sheet.Before(), sheet.Working());
    view.Table().setCurrentIndex(view.Model().index(sheet.Row(), cell.column()));
}

} // namespace shopfloor::pens
