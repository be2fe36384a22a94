#include "shopfloor/output/ui/system_print.h"

#include "graphics/output/channel/channel.h"
#include "graphics/output/painter/print_sheet.h"
#include "graphics/output/sheet.h"
#include "platform/error.h"
#include "platform/ui/label.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/output/run_log.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

namespace shopfloor::output {
namespace {

using platform::ui::FromQt;
using records::Image;

constexpr int FinestResolution = 600;
/// Printers do not reach the last dots of their printable area.
constexpr int UnreachedDots = 8;
constexpr int BandWordDots = 32;

void PaintPage(RunContext& run, QPainter& painter, const QPagedPaintDevice& pages, Image& drawing)
{
    const Image sheet = run.Convert(drawing);
    run.Monitor().BeginSheet(drawing, sheet.PaperWidth, sheet.PaperHeight,
                             run.Request().pages.copies);
    const WorkingValues& values = run.Values();
    const int resolution = pages.logicalDpiX();
    const QRect printable = pages.pageLayout().paintRectPixels(resolution);
    const QRect paper =
        pages.pageLayout().fullRectPixels(resolution).translated(-printable.topLeft());

    graphics::SheetOptions options;
    options.autoRotate = values.Job.AllowAutoRotate;
    options.rotateFixUp = graphics::RotateFixUpIsOn();
    options.fit = values.Print.WindowsPrinterFullScale ? graphics::SheetFit::FullScale
                                                       : graphics::SheetFit::FitPage;
    options.physicalPage = {paper.x(), paper.y(), paper.x() + paper.width(),
                            paper.y() + paper.height()};
    options.invert = values.Job.InvertImage;
    options.page = run.PageOptionsFor(sheet);
    options.bands.progress = &run.Monitor();
    graphics::Sheet page(sheet,
                         {(printable.width() - UnreachedDots) / BandWordDots * BandWordDots,
                          printable.height() - UnreachedDots, resolution, resolution},
                         std::move(options));
    graphics::PrintImageToPrinterDC(
        painter, page, values.Print.WindowsPrinterUsesRaster || values.Job.InvertImage);
    run.Monitor().SheetDone();
}

graphics::DocumentOptions DocumentOptionsOf(const QPrinter& printer, int copies)
{
    // What the dialog's printer-specific pages have set, as names and values in turn.
    constexpr auto DialogOptions = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xFE00);
    const QPrinter::DuplexMode duplex = printer.duplex();
    const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Point);
    const bool custom = printer.pageLayout().pageSize().id() == QPageSize::Custom;
    graphics::DocumentOptions options{
        {"copies", std::to_string(copies)},
        {"Collate", printer.collateCopies() ? "True" : "False"},
        {"media", custom ? fmt::format("Custom.{}x{}", paper.width(), paper.height())
                         : FromQt(printer.pageLayout().pageSize().key())},
        {"sides", duplex == QPrinter::DuplexNone        ? "one-sided"
                  : duplex == QPrinter::DuplexShortSide ? "two-sided-short-edge"
                                                        : "two-sided-long-edge"}};
    const QStringList more = printer.printEngine()->property(DialogOptions).toStringList();
    for (qsizetype name = 0; name + 1 < more.size(); name += 2)
        options[FromQt(more[name])] = FromQt(more[name + 1]);
    return options;
}

void Account(RunContext& run, const std::vector<const Image*>& drawings, QSizeF page, int copies)
{
    jobs::Job& job = run.GetJob();
    StampLastPrintTime(job, job.Title());
    // The copies are the dialog's, whatever the options of the plotters say.
    run.Options().CalsOutMode = records::OutputMode::Printer;
    run.Options().UseCopiesField = false;

    logs::AccountingCollection& accounting = run.GetTally().Accounting();
    accounting.AcctStartWindowsPrint();
    for (const Image* drawing : drawings)
        accounting.AcctAddPrintedSheet(*drawing, page.width(), page.height(), copies);
    accounting.AcctFillJobFields(accounting.Record());
    accounting.AddJob(
        {.drawings = JobLogDrawings(job),
         .jobPath = job.Title(),
         .sets = copies,
         .kind = logs::EntryKind::SystemPrinter,
         .pageWidth = page.width(),
         .pageHeight = page.height(),
         .cameOut = std::set<const records::StoredImage*>(drawings.begin(), drawings.end())});
}

} // namespace

std::vector<const Image*> PaintPages(RunContext& run, QPagedPaintDevice& pages)
{
    // The range is of the drawings as they are listed now, before any brings further pages.
    const jobs::Job::DrawingList& drawings = run.GetJob().Drawings();
    std::set<const Image*> outside;
    for (int number = 0; const auto& drawing : drawings) {
        if (++number < run.Request().pages.first || number > run.Request().pages.last)
            outside.insert(drawing.get());
    }

    QPainter painter;
    std::vector<const Image*> painted;
    for (std::size_t index = 0; index < drawings.size(); ++index) {
        Image& drawing = *drawings[index];
        if (!drawing.Visible || outside.contains(&drawing))
            continue;
        if (!(painted.empty() ? painter.begin(&pages) : pages.newPage()))
            throw platform::Error("The pages for the system printer cannot be made.");
        painter.setRenderHints(QPainter::LosslessImageRendering | QPainter::SmoothPixmapTransform);
        drawing.SheetNumber = static_cast<int>(painted.size()) + 1;
        PaintPage(run, painter, pages, drawing);
        painted.push_back(&drawing);
    }
    return painted;
}

// Qt would not tell of a job that the spooler refuses, so it only makes the document.
PrintResult PrintToSystemPrinter(RunContext& run, const QPrinter& printer)
{
    const std::string file = FromQt(printer.outputFileName());
    if (file.empty() && printer.printerName().isEmpty())
        throw platform::Error(run.JobName() + " was not printed: no system printer is installed.");
    const int copies = file.empty() ? run.Request().pages.copies : 1;
    const auto marked = [](const auto& drawing) { return drawing->Visible; };
    run.Monitor().FillStatusBlockForRun(
        run.JobName(), records::Destination::None, 1,
        static_cast<int>(std::ranges::count_if(run.GetJob().Drawings(), marked)));

    QBuffer document;
    document.open(QIODevice::WriteOnly);
    QPdfWriter pages(&document);
    pages.setTitle(platform::ui::ToQt(run.JobName()));
    pages.setResolution(std::min(printer.resolution(), FinestResolution));
    pages.setPageLayout(printer.pageLayout());
    const std::vector<const Image*> drawings = PaintPages(run, pages);
    if (drawings.empty())
        return {.problem = "No drawing of these pages is marked for printing."};

    const auto channel =
        file.empty() ? graphics::OpenDocumentChannel(FromQt(printer.printerName()), run.JobName(),
                                                     DocumentOptionsOf(printer, copies))
                     : graphics::OpenFileChannel(file);
    channel->WriteText({document.data().constData(), static_cast<std::size_t>(document.size())});
    channel->Finish();

    Account(run, drawings, pages.pageLayout().paintRect(QPageLayout::Inch).size(), copies);
    return {.outcome = RunOutcome::Printed, .sheets = static_cast<int>(drawings.size())};
}

} // namespace shopfloor::output
