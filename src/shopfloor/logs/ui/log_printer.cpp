#include "shopfloor/logs/ui/log_printer.h"

#include "platform/ui/label.h"
#include "shopfloor/logs/log_report.h"
#include "shopfloor/shell/ui/info_bar.h"
#include "shopfloor/shell/ui/page_painter.h"
#include "uistrings/accounting_reports.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace shopfloor::logs {
namespace {

namespace ui = platform::ui;

constexpr int LinesPerInch = 8;
/// The room that a drawing block needs, in lines.
constexpr int DrawingLines = 5;
constexpr int Letters = 26;

platform::Message PrintFailure(std::string_view reason)
{
    return msg::CannotPrintAccounting(reason);
}

class ReportPainter {
public:
    ReportPainter(QPagedPaintDevice& pages, QString title, bool preview)
        : pages_(pages), print_(pages, PrintFailure), title_(std::move(title)), preview_(preview)
    {
        print_.UseLinesPerInch(LinesPerInch);
        const QFontMetrics metrics = painter_.fontMetrics();
        charWidth_ = metrics.horizontalAdvance('G');
        lineHeight_ = metrics.height();
        leading_ = lineHeight_ / 8;
        margin_ = (pages.logicalDpiX() + 1) / 2;
    }

    void Paint(const JobReport& report)
    {
        ++page_;
        int continuation = 0;
        std::size_t next = 0;
        do {
            BeginPage(report, continuation);
            while (next < report.drawings.size()) {
                PaintLines(report.drawings[next++]);
                y_ += LineStep();
                if (next < report.drawings.size() && !preview_ &&
                    y_ + DrawingLines * (lineHeight_ + leading_) > Bottom()) {
                    ++continuation;
                    break;
                }
            }
        } while (next < report.drawings.size());
    }

    void Finish() { print_.Finish(); }

private:
    int LineStep() const { return lineHeight_ + 2 * leading_; }
    int Left() const { return margin_; }
    int Right() const { return pages_.width() - margin_; }
    int Bottom() const { return pages_.height() - margin_; }

    void BeginPage(const JobReport& report, int continuation)
    {
        print_.BeginPage();
        y_ = margin_;
        indent_ = 0;
        const QRect line(Left(), y_, Right() - Left(), LineStep());
        painter_.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, title_);
        const QString page =
            ui::Label(msg::LogReportPage(page_, static_cast<char>('a' + continuation % Letters)));
        painter_.drawText(line, Qt::AlignRight | Qt::AlignVCenter, page);
        y_ += 3 * leading_ + lineHeight_;
        painter_.drawLine(Left(), y_, Right(), y_);
        y_ += leading_;

        PaintLines(report.job);
        y_ += lineHeight_;
        painter_.drawLine(Left(), y_, Right(), y_);
        y_ += 3 * leading_ + lineHeight_;
        // The drawings are indented.
        indent_ = charWidth_;
        if (!report.drawingCount.empty()) {
            PaintLine({report.drawingCount});
        }
    }

    void PaintLines(const std::vector<ReportLine>& lines)
    {
        for (const ReportLine& line : lines)
            PaintLine(line);
    }

    void PaintLine(const ReportLine& line)
    {
        const int left = Left() + charWidth_ + indent_;
        const int right = Right() - 2 * indent_ - charWidth_;
        const int centre = (left + right) / 2;
        const QFontMetrics metrics = painter_.fontMetrics();
        const int indent =
            line.indentLike.empty() ? 0 : metrics.horizontalAdvance(ui::ToQt(line.indentLike));
        const auto draw = [&](int from, int to, const std::string& text, Qt::Alignment align) {
            if (text.empty() || to <= from)
                return;
            const QString shown = metrics.elidedText(ui::ToQt(text), Qt::ElideRight, to - from);
            painter_.drawText(QRect(from, y_, to - from, LineStep()), align | Qt::AlignVCenter,
                              shown);
        };
        const int leftEnd = line.middle.empty() && line.right.empty() ? right : centre - charWidth_;
        draw(left + indent, leftEnd, line.left, Qt::AlignLeft);
        const int middleEnd = line.right.empty() ? right : right - (right - centre) / 2;
        draw(centre, middleEnd, line.middle, Qt::AlignLeft);
        const int rightStart = line.middle.empty() ? centre : middleEnd;
        draw(rightStart, right, line.right, Qt::AlignRight);
        y_ += LineStep();
    }

    QPagedPaintDevice& pages_;
    shell::PagePainter print_;
    QPainter& painter_ = print_.Painter();
    QString title_;
    bool preview_;
    int page_ = 0;
    int charWidth_ = 0;
    int lineHeight_ = 0;
    int leading_ = 0;
    int margin_ = 0;
    int indent_ = 0;
    int y_ = 0;
};

} // namespace

void PrintJobReports(const std::string& title, const std::vector<const LogJobHeader*>& jobs,
                     QPagedPaintDevice& pages, bool preview)
{
    ReportPainter painter(pages, ui::Label(msg::LogReportTitle(title)), preview);
    for (const LogJobHeader* job : jobs)
        painter.Paint(JobReportOf(*job));
    painter.Finish();
}

void PrintInfoBarPage(const shell::InfoBar& bar, QPagedPaintDevice& pages)
{
    shell::PagePainter print(pages, PrintFailure);
    print.BeginPage();
    bar.DrawToDC(print.Painter(), pages.width());
    print.Finish();
}

} // namespace shopfloor::logs
