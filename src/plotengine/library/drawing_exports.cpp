#include "plotengine/drawing_exports.h"

#include "plotengine/jdx/jdx_interpreter.h"
#include "plotengine/print/printer.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstring>

namespace plotengine {
namespace {

using records::Image;

CPrinter libraryPrinter;

CPrinter& CurrentPrinter()
{
    return gPrinter != nullptr ? *gPrinter : libraryPrinter;
}

graphics::OpenOptions OpenOptions()
{
    if (gScreenWidth == 0 && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
        QGuiApplication::primaryScreen()) {
        const QSize screen = QGuiApplication::primaryScreen()->virtualSize();
        gScreenWidth = screen.width();
        gScreenHeight = screen.height();
    }
    return CurrentPrinter().OpenOptions();
}

template <class Step>
std::uint32_t Attempt(std::string& error, Step step)
{
    try {
        step();
        return 0;
    } catch (...) {
        error = platform::CurrentFailure().text;
        return 1;
    }
}

void Store(graphics::Point offset, int* x, int* y)
{
    *x = offset.x;
    *y = offset.y;
}

/// `reduce` makes `bytesPerColumn` bytes of each byte column of four rows.
template <class Reduce>
void ReduceOnce(std::uint8_t* bits, int rowBytes, int rows, std::size_t bytesPerColumn,
                Reduce reduce)
{
    constexpr std::uint32_t DoneMark = 0x97CE2541;
    if (rowBytes < int{sizeof DoneMark} || rows <= 0)
        return;
    std::uint8_t* mark = bits + bytesPerColumn * rowBytes * rows;
    if (std::memcmp(mark, &DoneMark, sizeof DoneMark) == 0)
        return;
    platform::Guarded([&] {
        std::ranges::copy(reduce({rowBytes * 8, rows * graphics::GreyOversampling, rowBytes, bits}),
                          bits);
        std::memcpy(mark, &DoneMark, sizeof DoneMark);
    });
}

} // namespace

CPrinter* gPrinter = &libraryPrinter;
int gScreenWidth = 0;
int gScreenHeight = 0;

std::uint32_t DetectFileStart(Image* drawing, std::string& error)
{
    return Attempt(error, [&] { graphics::DetectImageFile(*drawing, OpenOptions()); });
}

std::uint32_t FileFormatStart(Image* drawing, std::string& error)
{
    return Attempt(error, [&] { graphics::StartImageDecoder(*drawing, OpenOptions()); });
}

std::uint32_t FileFormatEnd(Image* drawing, std::string& error)
{
    return Attempt(error, [&] { graphics::FileFormatEnd(*drawing); });
}

std::uint32_t DetectFileEnd(Image* drawing)
{
    graphics::DetectFileEnd(*drawing);
    return 0;
}

void ValidatePImage(Image* drawing)
{
    std::string error;
    if (Attempt(error, [&] { graphics::OpenDrawing(*drawing, OpenOptions()); }) == 0)
        return;
    platform::Guarded([&] {
        static const EngineMessages messages;
        messages.ShowSuppressibleMessage(error);
    });
}

void InvalidatePImage(Image* drawing, std::uint32_t mode)
{
    if (mode == OnlyRenderAgain)
        drawing->RenderState.reset();
    else
        drawing->Close();
}

Image* FixExtents(Image* drawing, int resizeToWindow)
{
    graphics::FixExtents(*drawing, resizeToWindow != 0);
    return drawing;
}

int ParseJDX(Image* drawing, int mode)
{
    return platform::Guarded(0, [&] {
        graphics::PenTable pens;
        return mode == 0 ? CurrentPrinter().ParseJDXFile(*drawing)
                         : JdxInterpreter(pens).ParseJDXFile(drawing->PlotControlFileName);
    });
}

double GetDrawingScale(const Image* drawing)
{
    return graphics::GetDrawingScale(*drawing);
}

void RotateDrawing(Image* drawing)
{
    graphics::RotateDrawing(*drawing);
}

Image* GetNextImage(const Image* drawing)
{
    return drawing->NextImage();
}

bool IsRasterImageFormat(const Image* drawing)
{
    return graphics::IsRasterImageFormat(drawing->FileFormat);
}

void AlignDrawing(const Image* drawing, double xRatio, double yRatio, int* x, int* y)
{
    Store(graphics::AlignDrawing(*drawing, {xRatio, yRatio}), x, y);
}

void AlignDrawingRotated(const Image* drawing, double xRatio, double yRatio, int* x, int* y)
{
    Store(graphics::AlignDrawingRotated(*drawing, {xRatio, yRatio}), x, y);
}

void CalculateRotationAndOffsetsBeforePrinting(Image* drawing, double xRatio, double yRatio,
                                               int viewLeft, int viewTop, int originX, int originY)
{
    if (!drawing->RasterContext)
        return;
    records::Group4Runs& band = *drawing->RasterContext;
    const graphics::View view{
        band.bitmap.width, band.bitmap.height, {viewLeft - originX, viewTop - originY}};
    static_cast<records::BandPlacement&>(band) =
        graphics::PlaceDrawing(*drawing, view, {xRatio, yRatio});
}

void Convert4x4(std::uint8_t* bits, int rowBytes, int rows)
{
    ReduceOnce(bits, rowBytes, rows, 1, graphics::Convert4x4);
}

void Convert4x4to8(std::uint8_t* bits, int rowBytes, int rows, std::uint8_t base)
{
    ReduceOnce(bits, rowBytes, rows, 2, [base](const records::BitmapHead& bitmap) {
        return graphics::Convert4x4to8(bitmap, base).codes;
    });
}

} // namespace plotengine
