#include "shopfloor/queues/ui/listing_printer.h"

#include "platform/error.h"
#include "platform/ui/modal.h"
#include "shopfloor/output/ui/print_feature.h"
#include "shopfloor/queues/job_listing.h"
#include "shopfloor/queues/ui/queue_window.h"
#include "uistrings/queues.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace shopfloor::queues {
namespace {

namespace ui = platform::ui;

constexpr int LinesPerInch = 8;
constexpr int FootLines = 5;
constexpr int Letters = 26;
const QColor BandColour(192, 192, 192);
/// Where each column of the table ends, in hundredths of the page's width.
constexpr std::array<int, 6> ColumnEnds{41, 48, 65, 73, 90, 100};

class ListingPainter {
public:
    ListingPainter(QPagedPaintDevice& pages, QString title)
        : pages_(pages), painter_(&pages), title_(std::move(title)), width_(pages.width())
    {
        if (!painter_.isActive())
            throw platform::Error("The printer cannot be used.");
        QFont font = QApplication::font();
        font.setPixelSize(pages.logicalDpiY() / LinesPerInch);
        painter_.setFont(font);
        line_ = painter_.fontMetrics().lineSpacing();
    }

    void Paint(const JobListing& listing)
    {
        ++job_;
        int page = 0;
        BeginPage(listing, page);
        for (const JobListing::Row& row : listing.drawings) {
            if (IsPageFull())
                BeginPage(listing, ++page);
            PaintRow(row);
        }
    }

    void Finish()
    {
        if (!painter_.end())
            throw platform::Error("The listing could not be printed.");
    }

private:
    bool IsPageFull() const { return y_ + line_ > pages_.height() - FootLines * line_; }

    void BeginPage(const JobListing& listing, int page)
    {
        if ((job_ > 1 || page > 0) && !pages_.newPage())
            throw platform::Error("The listing could not be printed.");
        const QRect top(0, 0, width_, line_);
        painter_.drawText(
            top, Qt::AlignHCenter,
            painter_.fontMetrics().elidedText(title_, Qt::ElideMiddle, width_ * 3 / 4));
        painter_.drawText(
            top, Qt::AlignRight,
            ui::Label(msg::ListingPage(job_, static_cast<char>('a' + page % Letters))));
        painter_.drawLine(0, line_, width_, line_);
        y_ = line_ + line_ / 2;

        for (const auto& fields : listing.lines)
            PaintFields(fields);
        y_ += line_ / 2;
        painter_.fillRect(0, y_, width_, line_, BandColour);
        PaintRow(listing.headings);
    }

    void PaintFields(const std::vector<ListingField>& fields)
    {
        const int share = width_ / static_cast<int>(fields.size());
        int height = line_;
        for (int left = 0; const ListingField& field : fields) {
            const QString caption = ui::ToQt(field.caption);
            const int indent = painter_.fontMetrics().horizontalAdvance(caption);
            painter_.drawText(QRect(left, y_, share, line_), Qt::AlignLeft, caption);
            QRect used;
            painter_.drawText(
                QRect(left + indent, y_, share - indent - line_ / 2, pages_.height() - y_),
                Qt::AlignLeft | Qt::TextWordWrap, ui::ToQt(field.text).remove('\r').trimmed(),
                &used);
            height = std::max(height, used.height());
            left += share;
        }
        y_ += height;
    }

    void PaintRow(const JobListing::Row& row)
    {
        int left = 0;
        for (std::size_t column = 0; column < row.size(); ++column) {
            const int right = width_ * ColumnEnds[column] / 100;
            const bool isLast = column + 1 == row.size();
            QRect cell(left, y_, right - left - (isLast ? 0 : line_ / 4), line_);
            QString text = ui::ToQt(row[column]);
            if (const qsizetype tab = text.indexOf('\t'); tab >= 0) {
                // The files line up behind numbers of up to four digits.
                painter_.drawText(cell, Qt::AlignLeft, text.left(tab));
                cell.setLeft(cell.left() + painter_.fontMetrics().horizontalAdvance("0000    "));
                text = text.mid(tab + 1);
            }
            painter_.drawText(
                cell, isLast ? Qt::AlignRight : Qt::AlignLeft,
                painter_.fontMetrics().elidedText(text, Qt::ElideMiddle, cell.width()));
            left = right;
        }
        y_ += line_;
    }

    QPagedPaintDevice& pages_;
    QPainter painter_;
    QString title_;
    int width_;
    int line_ = 0;
    int y_ = 0;
    int job_ = 0;
};

} // namespace

void PrintListing(const Queue& queue, const std::vector<ItemId>& items, QPagedPaintDevice& pages)
{
    std::vector<JobListing> listings;
    for (const ItemId id : items) {
        if (auto listing = ListingOf(queue, queue.Find(id)->item))
            listings.push_back(std::move(*listing));
    }
    if (listings.empty())
        throw platform::Error("None of the selected entries is a job that can be read.");

    ListingPainter painter(pages, ui::Label(msg::QueueCaption(queue.Path())));
    for (const JobListing& listing : listings)
        painter.Paint(listing);
    painter.Finish();
}

void OnPrintListing(QueueWindow& window)
{
    QPrinter& printer = output::PrintFeature::Of(window.GetWorkspace()).SystemPrinter();
    QPrintDialog dialog(&printer, &window);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (ui::RunModal(dialog) == QDialog::Accepted)
        PrintListing(window.GetQueue(), window.List().Selection(), printer);
}

} // namespace shopfloor::queues
