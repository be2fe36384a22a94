// What the drawing viewer control takes to show the reference sheet fitted to a control of 1600 by
// 1200 pixels, four times oversampled and reduced to grey, and to repaint it zoomed in to a quarter
// of the sheet; beside what Ghostscript takes to render the sheet 1600 pixels wide in greys.
#include "controls/drawingpane/image_handles.h"
#include "controls/drawingpane/shared_printer.h"
#include "controls/drawingpane/ui/drawing_pane_ctrl.h"
#include "controls/drawingpane/ui/drawing_pane_view.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/process.h"
#include "reference/reference_sheet.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using namespace controls::drawingpane;

void ShowSheet(benchmark::State& state)
{
    const auto file =
        platform::TemporaryPath::NewFile(".juv", std::filesystem::temp_directory_path());
    platform::ReplaceFile(file.Path(), bench::ReferenceSheetVectorCode());
    ImageHandles handles;
    CDrawingPaneCtrl control(std::make_shared<SharedPrinter>(), handles);
    control.resize(1600, 1200);
    control.show();
    if (control.ViewFile(QString::fromStdString(file.Path()), 1) != 1)
        return state.SkipWithError("The control did not show the sheet");
    // The sheet's own size: 44 by 34 inches.
    control.SetPaperSize(bench::SheetLengthInches * 400, bench::SheetWidthInches * 400);
    control.FitPage();
    if (state.range(0) > 1)
        control.View().SetZoom(control.View().GetViewport().Zoom() * double(state.range(0)));
    QImage picture(control.View().viewport()->size(), QImage::Format_RGB32);
    control.View().Render(picture);
    const QRect paper = control.View().PaperInWindow() & picture.rect();
    int inked = 0;
    for (int y = paper.top(); y <= paper.bottom(); y += 4)
        for (int x = paper.left(); x <= paper.right(); x += 4)
            inked += qGray(picture.pixel(x, y)) < 128;
    if (inked == 0)
        return state.SkipWithError("The control showed a blank sheet");
    for (auto _ : state) {
        control.CurrentImage()->RenderState.reset();
        control.View().Render(picture);
        benchmark::DoNotOptimize(picture.bits());
    }
}

void GhostscriptShowsSheet(benchmark::State& state)
{
    const auto file =
        platform::TemporaryPath::NewFile(".ps", std::filesystem::temp_directory_path());
    platform::ReplaceFile(file.Path(), bench::ReferenceSheetPostScript());
    const platform::Command gs{
        .program = "gs",
        .arguments = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray",
                      "-dGraphicsAlphaBits=4", "-dTextAlphaBits=4",
                      fmt::format("-r{:.2f}", 1600.0 / bench::SheetLengthInches),
                      "-sOutputFile=/dev/null", file.Path()}};
    for (auto _ : state) {
        if (!platform::RunProgram(gs).Succeeded())
            state.SkipWithError("Ghostscript did not render the sheet");
    }
}

BENCHMARK(GhostscriptShowsSheet)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ShowSheet)->ArgName("zoom")->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
