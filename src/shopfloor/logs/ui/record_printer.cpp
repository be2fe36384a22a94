#include "shopfloor/logs/ui/record_printer.h"

#include "platform/text.h"
#include "platform/ui/label.h"
#include "shopfloor/shell/ui/page_painter.h"
#include "uistrings/accounting_reports.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace shopfloor::logs {
namespace {

namespace reports = ledgerdb::reports;
namespace ui = platform::ui;
using reports::ViewKind;

constexpr int Slots = 11;
constexpr int HighResolution = 600;
constexpr int IconSize = 64;
constexpr int IconGap = 128;
constexpr int TitleInset = 8;
const QColor HeadingGrey(192, 192, 192);
/// Lines of the text height that fill the printable height.
constexpr int LinesPerHeight = 90;
constexpr std::size_t AddressLength = 39;

struct Slotted {
    const char* name;
    int slot;
};

struct ViewColumns {
    const char* table;
    const char* title;
    std::vector<Slotted> columns;
};

const ViewColumns& ColumnsOf(ViewKind kind)
{
    static const ViewColumns sets{"SetAccounting",
                                  "Type",
                                  {{"JobId", 1},
                                   {"DateTime", 2},
                                   {"AccountId", 4},
                                   {"UserId", 5},
                                   {"NumberOfSheets", 6},
                                   {"NumberOfSets", 7},
                                   {"UserName", 8},
                                   {"Comment", 10}}};
    static const ViewColumns jobs{"AccountingInformation",
                                  "PrintType",
                                  {{"DateTime", 1},
                                   {"JobId", 3},
                                   {"AccountId", 4},
                                   {"UserId", 5},
                                   {"MachineId", 6},
                                   {"SortType", 7},
                                   {"Meters", 8},
                                   {"Filename", 9}}};
    return kind == ViewKind::SetsWithJobs ? sets : jobs;
}

/// The colour and letter of each job type's icon.
struct TypeIcon {
    QColor colour;
    const char* letter;
};
constexpr int IconCount = 12;
const TypeIcon TypeIcons[IconCount] = {
    {{0x2e, 0x6d, 0xb4}, "P"}, {{0x3c, 0x8d, 0x40}, "C"}, {{0x8e, 0x44, 0xad}, "S"},
    {{0xd3, 0x54, 0x00}, "M"}, {{0xc0, 0x39, 0x2b}, "M"}, {{0x16, 0xa0, 0x85}, "T"},
    {{0xc0, 0x39, 0x2b}, "M"}, {{0x7f, 0x8c, 0x8d}, "W"}, {{0x27, 0xae, 0x60}, "F"},
    {{0x34, 0x49, 0x5e}, "D"}, {{0xf3, 0x9c, 0x12}, "E"}, {{0x29, 0x80, 0xb9}, "L"},
};

void DrawTypeIcon(QPainter& painter, QPoint at, int type)
{
    if (type < 0 || type >= IconCount)
        return;
    const TypeIcon& icon = TypeIcons[type];
    const QRect box(at, QSize(IconSize, IconSize));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(icon.colour);
    painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 10, 10);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(IconSize * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, icon.letter);
    painter.restore();
}

class RecordPainter {
public:
    RecordPainter(QPagedPaintDevice& pages, const ledgerdb::QueryResult& rows, ViewKind kind,
                  RecordForm form, const reports::PaperNames& papers)
        : pages_(pages),
          print_(pages, [](std::string_view reason) { return msg::CannotPrintAccounting(reason); }),
          rows_(rows),
          kind_(kind),
          form_(form),
          papers_(papers),
          columns_(ColumnsOf(kind))
    {
        const int width = pages.width();
        const int height = pages.height();
        left_ = static_cast<int>(std::floor(width * 0.05 + 0.5));
        top_ = static_cast<int>(std::floor(height * 0.05 + 0.5));
        right_ = width - left_;
        bottom_ = height - top_;
        step_ = (width - 2 * left_) / Slots;
        highResolution_ =
            pages.logicalDpiX() >= HighResolution && pages.logicalDpiY() >= HighResolution;
    }

    void Paint()
    {
        QFont font("Arial");
        // The height is that of the whole line, leading included.
        const int height = std::max(1, (pages_.height() - 2 * top_) / LinesPerHeight);
        font.setPixelSize(height);
        painter_.setFont(font);
        font.setPixelSize(std::max(1, height * height / painter_.fontMetrics().height()));
        painter_.setFont(font);
        line_ = painter_.fontMetrics().height();

        const int perPage = RowsPerPage(form_, kind_);
        for (std::size_t row = 0; row < rows_.rows.size(); ++row) {
            if (row % static_cast<std::size_t>(perPage) == 0)
                BeginPage();
            PaintRow(rows_.rows[row]);
            if ((row + 1) % static_cast<std::size_t>(perPage) == 0)
                EndPage();
        }
        if (rows_.rows.size() % static_cast<std::size_t>(perPage) != 0)
            EndPage();
        print_.Finish();
    }

private:
    int Slot(int index) const
    {
        if (kind_ == ViewKind::JobsWithOutputs)
            return left_ + index * step_;
        return left_ / 2 + index * step_ + (index == 1 ? step_ / 2 : 0);
    }

    /// A column of the view, by its bare name: this view's own table first.
    std::optional<std::size_t> Index(std::string_view name) const
    {
        if (auto index = rows_.IndexOf(std::string(columns_.table) + "." + std::string(name)))
            return index;
        return rows_.IndexOf(name);
    }

    std::string Text(const ledgerdb::Values& row, std::size_t index) const
    {
        if (index >= row.size() || index >= rows_.columns.size())
            return {};
        return reports::DisplayText(rows_.columns[index].name, row[index], papers_);
    }

    std::string Labelled(const ledgerdb::Values& row, std::size_t index) const
    {
        if (index >= rows_.columns.size())
            return {};
        return reports::Captions().Caption(rows_.columns[index].name) + " = " + Text(row, index);
    }

    /// Elided where it would reach `end`, by default the right edge.
    void Draw(int x, const std::string& text, int end = 0)
    {
        if (text.empty())
            return;
        const int room = (end > 0 ? end : right_) - x - painter_.fontMetrics().averageCharWidth();
        painter_.drawText(
            QPoint(x, y_ + painter_.fontMetrics().ascent()),
            painter_.fontMetrics().elidedText(ui::ToQt(text), Qt::ElideRight, std::max(room, 0)));
    }

    /// Where the slotted column `i` must end: at the next one.
    int EndOf(std::size_t i) const
    {
        return i + 1 < columns_.columns.size() ? Slot(columns_.columns[i + 1].slot) : right_;
    }

    void BeginPage()
    {
        print_.BeginPage();
        const QString title =
            ui::Label(kind_ == ViewKind::SetsWithJobs ? platform::Message(msg::SetViewPrintTitle)
                                                      : platform::Message(msg::JobViewPrintTitle));
        const int titleTop = top_ - static_cast<int>(1.4 * line_);
        painter_.drawText(QRect(left_, titleTop, right_ - left_, line_), Qt::AlignHCenter, title);

        const QRect heading(QPoint(left_, top_),
                            QPoint(right_, top_ + static_cast<int>(1.75 * line_)));
        if (highResolution_)
            painter_.fillRect(heading, HeadingGrey);
        painter_.drawRect(heading);
        y_ = heading.center().y() - line_ / 2;
        Draw(left_ + TitleInset, reports::Captions().Caption(columns_.title),
             Slot(columns_.columns.front().slot));
        for (std::size_t i = 0; i < columns_.columns.size(); ++i) {
            if (const auto index = Index(columns_.columns[i].name))
                Draw(Slot(columns_.columns[i].slot),
                     reports::Captions().Caption(rows_.columns[*index].name), EndOf(i));
        }
        y_ = heading.bottom() + line_ / 2;
    }

    void PaintRow(const ledgerdb::Values& row)
    {
        const auto title = Index(columns_.title);
        int titleX = left_;
        if (highResolution_ && title) {
            const ledgerdb::Value& type = row[*title];
            if (type.Type() != platform::VariantType::Null && !type.IsEmpty())
                DrawTypeIcon(painter_, QPoint(left_, y_), ledgerdb::IntegerOf(type));
            titleX = left_ + IconGap;
        }
        if (title)
            Draw(titleX, Text(row, *title), Slot(columns_.columns.front().slot));
        for (std::size_t i = 0; i < columns_.columns.size(); ++i) {
            if (const auto index = Index(columns_.columns[i].name))
                Draw(Slot(columns_.columns[i].slot), Text(row, *index), EndOf(i));
        }
        const int rowHeight = highResolution_ ? std::max(line_, IconSize) : line_;
        y_ += rowHeight;
        if (form_ == RecordForm::Detailed)
            PaintDetails(row);
    }

    void PaintDetails(const ledgerdb::Values& row)
    {
        y_ += line_ / 5;
        painter_.drawLine(Slot(1) - 8, y_, right_, y_);
        y_ += line_ / 5;
        const auto at = [&](std::string_view name) { return Index(name); };
        const auto labelled = [&](std::string_view name) {
            const auto index = at(name);
            return index ? Labelled(row, *index) : std::string();
        };
        const auto shortened = [&](std::string_view name) {
            const auto index = at(name);
            if (!index)
                return std::string();
            return reports::Captions().Caption(rows_.columns[*index].name) + " = " +
                   std::string(platform::CutUtf8(Text(row, *index), AddressLength));
        };
        if (kind_ == ViewKind::SetsWithJobs) {
            Pair(labelled("Company"), labelled("AccountNumber"), 1);
            Pair(labelled("Project"), labelled("PONumber"), 1);
            Pair(shortened("Billing"), shortened("Delivery"), 3);
            Pair(shortened("SplitDelivery"), shortened("SpecialInstruction"), 3);
            std::vector<std::string> grid;
            for (std::size_t i = 23; i <= 57; ++i) {
                if ((i <= 28 || i >= 32) && i < rows_.columns.size())
                    grid.push_back(Labelled(row, i));
            }
            Grid(grid, {1, 4, 7});
        } else {
            std::vector<std::string> grid;
            std::string jobName;
            for (std::size_t i = 8; i <= 50 && i < rows_.columns.size(); ++i) {
                const std::size_t index = i == 50 ? 54 : i;
                const std::string text = Labelled(row, index);
                if (text.starts_with("Ext."))
                    continue;
                if (text.starts_with("Job Name")) {
                    jobName = text;
                    continue;
                }
                grid.push_back(text);
            }
            Grid(grid, {1, 3, 5, 7});
            Draw(Slot(1), jobName);
            if (const auto plotter = at("PlotterType"))
                Draw(Slot(5), Text(row, *plotter));
            if (const auto colour = at("Color"))
                Draw(Slot(6), Text(row, *colour));
            Draw(Slot(7), labelled("WidthMM"));
            Draw(Slot(9), labelled("LengthMM"));
            y_ += line_;
        }
    }

    void Pair(const std::string& first, const std::string& second, int lines)
    {
        Draw(Slot(1), first, Slot(5));
        Draw(Slot(5), second);
        y_ += lines * line_;
    }

    void Grid(const std::vector<std::string>& texts, const std::vector<int>& places)
    {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t place = i % places.size();
            Draw(Slot(places[place]), texts[i],
                 place + 1 < places.size() ? Slot(places[place + 1]) : right_);
            if (i % places.size() == places.size() - 1 || i + 1 == texts.size())
                y_ += line_;
        }
    }

    void EndPage()
    {
        painter_.drawLine(left_, top_, left_, y_);
        painter_.drawLine(right_, top_, right_, y_);
        painter_.drawLine(left_, bottom_, right_, bottom_);
        const QString number = ui::Label(msg::RecordPageNumber(page_++));
        painter_.drawText(QRect(left_, bottom_ + line_ / 2, right_ - left_, line_), Qt::AlignRight,
                          number);
    }

    QPagedPaintDevice& pages_;
    shell::PagePainter print_;
    QPainter& painter_ = print_.Painter();
    const ledgerdb::QueryResult& rows_;
    ViewKind kind_;
    RecordForm form_;
    const reports::PaperNames& papers_;
    const ViewColumns& columns_;
    int left_ = 0;
    int top_ = 0;
    int right_ = 0;
    int bottom_ = 0;
    int step_ = 0;
    int line_ = 0;
    int y_ = 0;
    int page_ = 1;
    bool highResolution_ = false;
};

} // namespace

int RowsPerPage(RecordForm form, ViewKind kind)
{
    if (form == RecordForm::Compact)
        return 66;
    return kind == ViewKind::SetsWithJobs ? 4 : 6;
}

void PrintAccountingRecords(const ledgerdb::QueryResult& rows, ViewKind kind, RecordForm form,
                            const reports::PaperNames& papers, QPagedPaintDevice& pages)
{
    // Without rows nothing is printed, not even an empty page.
    if (!rows.rows.empty())
        RecordPainter(pages, rows, kind, form, papers).Paint();
}

} // namespace shopfloor::logs
