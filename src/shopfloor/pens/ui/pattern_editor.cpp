#include "shopfloor/pens/ui/pattern_editor.h"

#include "graphics/pens/pattern_files.h"
#include "platform/ui/boxes.h"
#include "platform/ui/file_prompts.h"
#include "platform/ui/label.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <bit>

namespace shopfloor::pens {
namespace {

namespace ui = platform::ui;
using records::FillPattern;

constexpr int Side = FillPattern::Side;
constexpr int LongestName = 31;
constexpr int UndoSteps = 20;
constexpr int LastPattern = 255;

std::uint32_t RowBits(const FillPattern& pattern, int row)
{
    const auto* bytes = &pattern.Cell[static_cast<std::size_t>(row * FillPattern::RowBytes)];
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | bytes[3];
}

void SetRowBits(FillPattern& pattern, int row, std::uint32_t bits)
{
    auto* bytes = &pattern.Cell[static_cast<std::size_t>(row * FillPattern::RowBytes)];
    for (int i = 0; i < FillPattern::RowBytes; ++i)
        bytes[i] = std::uint8_t(bits >> (24 - 8 * i));
}

records::FillPattern& EntryOf(records::FillPatternTable& patterns, const records::PenRecord& pen)
{
    return patterns.Patterns.at(static_cast<std::size_t>(pen.Pattern));
}

} // namespace

int RepeatStep(int patternRepeat)
{
    return Side >> std::clamp(patternRepeat, 0, 3);
}

// ---------------------------------------------------------------------------------------------

CPatternEditWnd::CPatternEditWnd(records::FillPatternTable& patterns, const records::PenRecord& pen,
                                 std::function<void(bool)> edit)
    : patterns_(patterns), pen_(pen), edit_(std::move(edit))
{
    setObjectName("cells");
    setMinimumSize(Side * 6 + 1, Side * 6 + 1);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QSize CPatternEditWnd::sizeHint() const
{
    return {Side * 8 + 1, Side * 8 + 1};
}

QRect CPatternEditWnd::GridRect() const
{
    // Square cells, as the pattern prints.
    const int cell = std::min(width(), height()) / Side;
    const QSize grid(cell * Side, cell * Side);
    return {QPoint((width() - grid.width()) / 2, (height() - grid.height()) / 2), grid};
}

std::optional<QPoint> CPatternEditWnd::CellAt(QPoint point) const
{
    const QRect grid = GridRect();
    if (!grid.contains(point) || grid.width() < Side || grid.height() < Side)
        return std::nullopt;
    return QPoint((point.x() - grid.left()) / (grid.width() / Side),
                  (point.y() - grid.top()) / (grid.height() / Side));
}

void CPatternEditWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QRect grid = GridRect();
    const int cellWidth = grid.width() / Side, cellHeight = grid.height() / Side;
    painter.fillRect(grid, Qt::white);
    const FillPattern& pattern =
        patterns_.Patterns.at(static_cast<std::size_t>(pen_.Pattern) % patterns_.Patterns.size());
    for (int row = 0; row < Side; ++row) {
        for (int column = 0; column < Side; ++column) {
            if (pattern.Ink(column, row))
                painter.fillRect(grid.left() + column * cellWidth + 1,
                                 grid.top() + row * cellHeight + 1, cellWidth - 1, cellHeight - 1,
                                 Qt::black);
        }
    }
    // The lines of every cell, then in red those where the pattern repeats.
    const int step = RepeatStep(pen_.PatternRepeat);
    for (const bool repeats : {false, true}) {
        painter.setPen(repeats ? QColor(Qt::red) : QColor(193, 193, 193));
        for (int line = 0; line <= Side; ++line) {
            if (repeats && line % step != 0)
                continue;
            const int x = grid.left() + line * cellWidth, y = grid.top() + line * cellHeight;
            painter.drawLine(x, grid.top(), x, grid.top() + Side * cellHeight);
            painter.drawLine(grid.left(), y, grid.left() + Side * cellWidth, y);
        }
    }
}

void CPatternEditWnd::Paint(QPoint point)
{
    const auto cell = CellAt(point);
    if (!cell || cell == last_)
        return;
    last_ = cell;
    FillPattern& pattern = EntryOf(patterns_, pen_);
    const int step = RepeatStep(pen_.PatternRepeat);
    for (int row = cell->y() % step; row < Side; row += step) {
        for (int column = cell->x() % step; column < Side; column += step)
            pattern.SetInk(column, row, ink_);
    }
    update();
}

void CPatternEditWnd::mousePressEvent(QMouseEvent* event)
{
    // A second button during a stroke would start another before the first has its undo entry.
    if (stroke_ || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    stroke_ = event->button();
    ink_ = event->button() == Qt::LeftButton;
    last_.reset();
    edit_(true);
    Paint(event->position().toPoint());
}

void CPatternEditWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (stroke_)
        Paint(event->position().toPoint());
}

void CPatternEditWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != stroke_)
        return;
    Paint(event->position().toPoint());
    stroke_.reset();
    last_.reset();
    edit_(false);
}

// ---------------------------------------------------------------------------------------------

/// One change of the page: the pen and its pattern before and after it.
class CPenEditPage::Edit final : public QUndoCommand {
public:
    Edit(CPenEditPage& page, State before, State after)
        : page_(page), before_(std::move(before)), after_(std::move(after))
    {}
    void redo() override { page_.Put(after_); }
    void undo() override { page_.Put(before_); }

private:
    CPenEditPage& page_;
    State before_, after_;
};

CPenEditPage::CPenEditPage(records::PenRecord& pen, records::FillPatternTable& patterns,
                           std::function<std::string()> folder)
    : Form("Pattern Editor"), pen_(pen), patterns_(patterns), folder_(std::move(folder))
{
    undo_.setUndoLimit(UndoSteps);
    editor_ = new CPatternEditWnd(patterns_, pen_, [this](bool starting) {
        if (starting) {
            strokeStart_ = Now();
        } else if (strokeStart_) {
            undo_.push(new Edit(*this, *strokeStart_, Now()));
            strokeStart_.reset();
            NoteChange();
        }
    });
    AddRow("cells", {}, editor_);

    NextColumn();
    auto* number = new QSpinBox;
    number->setRange(0, LastPattern);
    AddRow("patternNumber", "Pattern &number:", number);
    auto* name = new QLineEdit;
    name->setMaxLength(LongestName);
    AddRow("patternName", "Pattern na&me:", name);
    QButtonGroup* repeat = AddRadios(
        "repeat", "Repeat every", {[this] { return pen_.PatternRepeat; }, [](const int&) {}},
        {{"&32 cells", 0}, {"1&6 cells", 1}, {"&8 cells", 2}, {"&4 cells", 3}});
    Bind(
        [this, number, name, repeat] {
            const bool before = reloading_;
            reloading_ = true;
            number->setValue(pen_.Pattern);
            name->setText(ui::ToQt(pen_.PatternName));
            if (QAbstractButton* button = repeat->button(pen_.PatternRepeat))
                button->setChecked(true);
            reloading_ = before;
        },
        [] {});

    connect(number, &QSpinBox::valueChanged, this, [this](int chosen) {
        if (reloading_ || chosen == pen_.Pattern)
            return;
        Change([this, chosen](FillPattern&, records::PenRecord& pen) {
            pen.Pattern = chosen;
            pen.PatternName = patterns_.Patterns.at(static_cast<std::size_t>(chosen)).Name;
        });
    });
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) {
        pen_.PatternName = ui::FromQt(text);
        NoteChange();
    });
    connect(repeat, &QButtonGroup::idClicked, this, [this](int chosen) {
        if (chosen != pen_.PatternRepeat)
            Change([chosen](FillPattern&, records::PenRecord& pen) { pen.PatternRepeat = chosen; });
    });

    auto* buttons = new QWidget;
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins({});
    int place = 0;
    const auto button = [this, grid, &place](const char* object, const char* text,
                                             std::function<void()> run) {
        auto* push = new QPushButton(text);
        push->setObjectName(object);
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this,
                [run = std::move(run)] { ui::ReportingFailure(run); });
        grid->addWidget(push, place / 2, place % 2);
        ++place;
        return push;
    };
    const auto eachRow = [this](auto change) {
        Change([change](FillPattern& pattern, records::PenRecord&) {
            for (int row = 0; row < Side; ++row)
                SetRowBits(pattern, row, change(RowBits(pattern, row)));
        });
    };
    button("clear", "&Clear", [eachRow] { eachRow([](std::uint32_t) { return 0u; }); });
    button("fill", "&Fill", [eachRow] { eachRow([](std::uint32_t) { return ~0u; }); });
    button("invert", "&Invert", [eachRow] { eachRow([](std::uint32_t bits) { return ~bits; }); });
    button("copyPrevious", "Copy &previous", [this] {
        if (pen_.Pattern > 0)
            Change([this](FillPattern& pattern, records::PenRecord& pen) {
                pattern = patterns_.Patterns.at(static_cast<std::size_t>(pen.Pattern - 1));
            });
    });
    button("copyNext", "Copy ne&xt", [this] {
        if (pen_.Pattern < LastPattern)
            Change([this](FillPattern& pattern, records::PenRecord& pen) {
                pattern = patterns_.Patterns.at(static_cast<std::size_t>(pen.Pattern + 1));
            });
    });
    button("moveLeft", "Move &left",
           [eachRow] { eachRow([](std::uint32_t bits) { return std::rotl(bits, 1); }); });
    button("moveRight", "Move &right",
           [eachRow] { eachRow([](std::uint32_t bits) { return std::rotr(bits, 1); }); });
    const auto moveRows = [this](int by) {
        Change([by](FillPattern& pattern, records::PenRecord&) {
            const FillPattern before = pattern;
            for (int row = 0; row < Side; ++row)
                SetRowBits(pattern, (row + by + Side) % Side, RowBits(before, row));
        });
    };
    button("moveUp", "Move &up", [moveRows] { moveRows(-1); });
    button("moveDown", "Move &down", [moveRows] { moveRows(+1); });
    button("undo", "Und&o", [this] { undo_.undo(); });
    button("redo", "R&edo", [this] { undo_.redo(); });
    button("savePattern", "&Save Pattern...", [this] { SaveFile(false); });
    button("loadPattern", "Load P&attern...", [this] { LoadFile(false); });
    button("saveSet", "Sa&ve Set...", [this] { SaveFile(true); });
    button("loadSet", "Load Se&t...", [this] { LoadFile(true); });
    AddRow("editButtons", {}, buttons);
}

CPenEditPage::State CPenEditPage::Now() const
{
    return {pen_, EntryOf(patterns_, pen_)};
}

void CPenEditPage::Put(const State& state)
{
    pen_ = state.pen;
    EntryOf(patterns_, pen_) = state.pattern;
    Reload();
}

void CPenEditPage::Change(const std::function<void(FillPattern&, records::PenRecord&)>& change)
{
    const State before = Now();
    change(EntryOf(patterns_, pen_), pen_);
    undo_.push(new Edit(*this, before, Now()));
    NoteChange();
}

void CPenEditPage::Reload()
{
    Load();
    editor_->update();
    NoteChange();
}

void CPenEditPage::SaveFile(bool wholeSet)
{
    const ui::FilePrompt prompt =
        wholeSet ? ui::FilePrompt{"Save the Pattern Set", "Pattern sets|*.set||", folder_(), "set"}
                 : ui::FilePrompt{"Save the Pattern", "Patterns|*.pat||", folder_(), "pat"};
    const auto path = ui::PromptSaveFile(this, prompt);
    if (!path)
        return;
    if (wholeSet)
        graphics::SavePatternSet(patterns_, *path);
    else
        graphics::SavePatternFile(EntryOf(patterns_, pen_), *path);
}

void CPenEditPage::LoadFile(bool wholeSet)
{
    const ui::FilePrompt prompt =
        wholeSet ? ui::FilePrompt{"Load a Pattern Set", "Pattern sets|*.set||", folder_(), "set"}
                 : ui::FilePrompt{"Load a Pattern", "Patterns|*.pat||", folder_(), "pat"};
    const auto path = ui::PromptOpenFile(this, prompt);
    if (!path)
        return;
    // Whatever comes of it, the page shows the table as it is then.
    struct Refresh {
        CPenEditPage& page;
        ~Refresh() { page.Reload(); }
    } refresh{*this};
    if (wholeSet) {
        graphics::LoadPatternSet(patterns_, *path);
    } else {
        EntryOf(patterns_, pen_) = graphics::LoadPatternFile(*path);
    }
    pen_.PatternName = EntryOf(patterns_, pen_).Name;
}

} // namespace shopfloor::pens
