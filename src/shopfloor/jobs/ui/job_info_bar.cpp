#include "shopfloor/jobs/ui/job_info_bar.h"

#include "graphics/pens/colour.h"
#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"
#include "shopfloor/jobs/job_context.h"
#include "shopfloor/jobs/reports.h"

#include <algorithm>

#include <QDockWidget>
#include <QGridLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;

constexpr int NarrowestStoredWidth = 33;
constexpr int UsualWidth = 371;
constexpr int Margin = 8;
constexpr int Indent = 14;
constexpr double CaptionOpacity = 0.62;
constexpr QSize SwatchSize(8, 14);

QIcon Swatch(std::size_t pen)
{
    const graphics::Colour colour = graphics::DefaultPenColour(static_cast<std::uint8_t>(pen));
    QPixmap swatch(SwatchSize);
    swatch.fill(Qt::darkGray);
    QPainter(&swatch).fillRect(
        swatch.rect().adjusted(1, 1, -1, -1),
        QColor(graphics::RedOf(colour), graphics::GreenOf(colour), graphics::BlueOf(colour)));
    return swatch;
}

} // namespace

/// The text, as high as its lines need at the width that it is given.
class InfoPage final : public QWidget {
public:
    InfoPage()
    {
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    const InfoText& Text() const { return text_; }

    void SetText(InfoText text)
    {
        text_ = std::move(text);
        updateGeometry();
        update();
    }

    int heightForWidth(int width) const override { return Lay(width, nullptr, font()); }

    /// On a printed page the lines are not broken, and the page is as wide as 320 pixels of the
    /// screen.
    void Print(QPainter& painter, int printableWidth) const
    {
        constexpr double BarWidth = 320;
        painter.save();
        const double scale = printableWidth / BarWidth;
        painter.scale(scale, scale);
        QFont printed = font();
        printed.setPixelSize(QFontInfo(font()).pixelSize());
        Lay(0, &painter, printed);
        painter.restore();
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Lay(width(), &painter, font());
    }

    /// A caption is dimmed, so that the values stand out.
    void DrawPiece(QPainter& painter, QPoint at, const QString& piece, bool startsLine) const
    {
        const QString caption = startsLine ? piece.left(piece.indexOf(':') + 1) : QString();
        painter.setOpacity(CaptionOpacity);
        painter.drawText(at, caption);
        painter.setOpacity(1);
        painter.drawText(at + QPoint(painter.fontMetrics().horizontalAdvance(caption), 0),
                         piece.mid(caption.size()));
    }

    /// Draws when there is a painter, and gives the height. A width of 0 breaks no line.
    int Lay(int width, QPainter* painter, const QFont& font) const
    {
        int y = Margin / 2;
        const auto put = [&](const InfoLine& line, const QFont& font) {
            const QFontMetrics metrics(font, painter ? painter->device() : nullptr);
            const auto fits = [&](std::string_view piece) {
                return width == 0 ||
                       metrics.horizontalAdvance(ui::ToQt(piece)) <= width - 2 * Margin - Indent;
            };
            for (int x = Margin; const std::string& piece : WrapLine(line, fits)) {
                if (painter) {
                    painter->setFont(font);
                    DrawPiece(*painter, {x, y + metrics.ascent()}, ui::ToQt(piece), x == Margin);
                }
                x = Margin + Indent;
                y += metrics.lineSpacing();
            }
            y += Margin / 2;
        };

        QFont bold = font;
        bold.setBold(true);
        put({text_.title, WrapKind::Words}, bold);
        y += Margin / 2;
        for (const InfoLine& line : text_.lines)
            put(line, font);
        return y;
    }

    InfoText text_;
};

/// The fill patterns of a pen set, eight in a row; a click gives the current pen the pattern.
class PalettePage final : public QWidget {
public:
    static constexpr int Side = 32;
    static constexpr int Height = 48;
    static constexpr int Across = 40;
    static constexpr int Down = 52;
    static constexpr int PerRow = 8;
    static constexpr int Shown = 255;

    PalettePage()
    {
        setObjectName("palette");
        setToolTip("Click a pattern to give it to the current pen");
        hide();
    }

    /// Null when the pen set's window has gone.
    shell::PenPalette* Palette() const { return holder_ ? palette_ : nullptr; }
    int Highlighted() const { return Palette() ? highlighted_ : -1; }

    void Show(shell::PenPalette& palette, QObject& holder)
    {
        palette_ = &palette;
        holder_ = &holder;
        highlighted_ = -1;
        updateGeometry();
        update();
    }

    void Forget()
    {
        palette_ = nullptr;
        holder_ = nullptr;
        highlighted_ = -1;
    }

    void Highlight(int pattern)
    {
        if (pattern < 0 || pattern >= Count())
            return;
        highlighted_ = pattern;
        update();
    }

    int Count() const { return Palette() ? std::min(palette_->PaletteSize(), Shown) : 0; }

    static QRect SwatchAt(int pattern)
    {
        return {Margin + pattern % PerRow * Across, Margin + pattern / PerRow * Down, Side, Height};
    }

    /// The swatch under a point; -1 in the gaps between them.
    int PatternAt(QPoint at) const
    {
        for (int pattern = 0; pattern < Count(); ++pattern) {
            if (SwatchAt(pattern).contains(at))
                return pattern;
        }
        return -1;
    }

    QSize sizeHint() const override
    {
        const int rows = (Count() + PerRow - 1) / PerRow;
        return {2 * Margin + PerRow * Across, 2 * Margin + rows * Down};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    /// On paper: the title centred at the top, then every pattern, sixteen in a row.
    void Print(QPainter& painter, int printableWidth) const
    {
        const shell::PenPalette* palette = Palette();
        if (!palette)
            return;
        painter.save();
        painter.setPen(Qt::black);
        const QFontMetrics metrics(painter.font(), painter.device());
        const QString title = ui::ToQt(palette->PaletteTitle());
        painter.drawText(QRect(0, 0, printableWidth, metrics.height()), Qt::AlignHCenter, title);
        const int side = std::max(1, printableWidth / 44);
        const int cell = printableWidth / 16;
        const int top = 2 * metrics.height();
        for (int pattern = 0; pattern < palette->PaletteSize(); ++pattern) {
            const QRect swatch((pattern % 16) * cell + (cell - side) / 2,
                               top + (pattern / 16) * (side * 3 / 2 + metrics.height()), side,
                               side * 3 / 2);
            palette->DrawPattern(painter, swatch, pattern);
            painter.setPen(Qt::black);
            painter.drawRect(swatch);
            painter.drawText(QRect(swatch.left() - cell / 2, swatch.bottom(), swatch.width() + cell,
                                   metrics.height()),
                             Qt::AlignHCenter, QString::number(pattern));
        }
        painter.restore();
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        shell::PenPalette* source = Palette();
        if (!source)
            return;
        QPainter painter(this);
        for (int pattern = 0; pattern < Count(); ++pattern) {
            const QRect swatch = SwatchAt(pattern);
            source->DrawPattern(painter, swatch, pattern);
            const bool marked = pattern == highlighted_;
            painter.setPen(
                QPen(marked ? palette().color(QPalette::Highlight) : Qt::darkGray, marked ? 3 : 1));
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        shell::PenPalette* source = Palette();
        const int pattern = PatternAt(event->position().toPoint());
        if (!source || pattern < 0 || event->button() != Qt::LeftButton)
            return;
        ui::ReportingFailure([&] {
            if (source->ChoosePattern(pattern))
                Highlight(pattern);
        });
    }

    shell::PenPalette* palette_ = nullptr;
    QPointer<QObject> holder_;
    int highlighted_ = -1;
};

CJobInfoBar::CJobInfoBar(JobContext& context)
    : context_(context),
      collapse_(new QToolButton),
      pens_(new QListWidget),
      scroller_(new QScrollArea),
      page_(new InfoPage),
      palette_(new PalettePage),
      storedWidth_(context.Values().Job.InfoBarWidth)
{
    setObjectName("infoBar");
    if (storedWidth_ < NarrowestStoredWidth)
        storedWidth_ = UsualWidth;

    collapse_->setObjectName("collapse");
    collapse_->setAutoRaise(true);
    connect(collapse_, &QToolButton::clicked, this,
            [this] { ui::ReportingFailure([this] { ToggleCollapsed(); }); });

    pens_->setObjectName("pens");
    pens_->setToolTip("The pens that the drawing uses");
    pens_->setFrameShape(QFrame::NoFrame);
    pens_->viewport()->setAutoFillBackground(false);
    pens_->setSelectionMode(QListWidget::NoSelection);
    pens_->setFocusPolicy(Qt::NoFocus);
    pens_->setIconSize(SwatchSize);
    pens_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pens_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pens_->setFixedWidth(SwatchSize.width() + fontMetrics().horizontalAdvance("00000"));
    pens_->setCursor(Qt::PointingHandCursor);
    connect(pens_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Once the click is over: the pen set's window takes the bar over, and empties the list.
        QTimer::singleShot(0, this, [this, set = Text().penSet, pen = item->data(Qt::UserRole)] {
            if (PenClicked)
                ui::ReportingFailure([&] { PenClicked(set, pen.toInt()); });
        });
    });

    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setFocusPolicy(Qt::NoFocus);
    auto* pages = new QWidget;
    auto* stack = new QVBoxLayout(pages);
    stack->setContentsMargins({});
    stack->setSpacing(0);
    stack->addWidget(page_);
    stack->addWidget(palette_);
    stack->addStretch(1);
    scroller_->setWidget(pages);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, Margin, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(collapse_, 0, 0, Qt::AlignHCenter);
    grid->addWidget(pens_, 1, 0);
    grid->addWidget(scroller_, 0, 1, 2, 1);
    ShowCollapsed(false);
}

void CJobInfoBar::Clear()
{
    Show({});
}

void CJobInfoBar::ShowImageInfo(const records::Image& drawing)
{
    Show(DescribeDrawing(drawing, context_));
}

void CJobInfoBar::ShowQueueJobInfo(const std::string& jobPath)
{
    Show(DescribeJobFile(jobPath));
}

void CJobInfoBar::ShowPenSet(shell::PenPalette& palette, QObject& holder)
{
    pens_->clear();
    page_->SetText({});
    page_->hide();
    palette_->Show(palette, holder);
    palette_->show();
}

void CJobInfoBar::HighlightPen(int pattern)
{
    palette_->Highlight(pattern);
}

const shell::PenPalette* CJobInfoBar::Palette() const
{
    return palette_->Palette();
}

int CJobInfoBar::HighlightedPattern() const
{
    return palette_->Highlighted();
}

void CJobInfoBar::Show(InfoText text)
{
    palette_->Forget();
    palette_->hide();
    page_->show();
    pens_->clear();
    for (std::size_t pen = 0; pen < text.pens.size(); ++pen) {
        if (!text.pens[pen])
            continue;
        auto* item = new QListWidgetItem(Swatch(pen), QString::number(pen));
        item->setData(Qt::UserRole, static_cast<int>(pen));
        item->setToolTip(QString("Edit pen %1 of the drawing's pen set").arg(pen));
        pens_->addItem(item);
    }
    page_->SetText(std::move(text));
}

void CJobInfoBar::DrawToDC(QPainter& painter, int printableWidth) const
{
    if (palette_->Palette())
        palette_->Print(painter, printableWidth);
    else
        page_->Print(painter, printableWidth);
}

const InfoText& CJobInfoBar::Text() const
{
    return page_->Text();
}

QSize CJobInfoBar::sizeHint() const
{
    return {storedWidth_, storedWidth_};
}

void CJobInfoBar::ToggleCollapsed()
{
    const bool collapse = !scroller_->isHidden();
    if (collapse) {
        storedWidth_ = context_.Values().Job.InfoBarWidth = width();
        context_.Config().Tree.SetSettingInt("JOB/SETTINGS/INFOBARWIDTH", storedWidth_);
    }
    ShowCollapsed(collapse);

    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    if (auto* frame = qobject_cast<QMainWindow*>(window()); frame && dock) {
        dock->layout()->activate();
        frame->resizeDocks({dock}, {collapse ? pens_->width() : storedWidth_}, Qt::Horizontal);
    }
}

void CJobInfoBar::ShowCollapsed(bool collapsed)
{
    scroller_->setHidden(collapsed);
    setMaximumWidth(collapsed ? pens_->width() : QWIDGETSIZE_MAX);
    collapse_->setIcon(ui::LoadIcon(collapsed ? "next" : "previous"));
    collapse_->setToolTip(collapsed ? "Show the information" : "Collapse the information bar");
}

} // namespace shopfloor::jobs
