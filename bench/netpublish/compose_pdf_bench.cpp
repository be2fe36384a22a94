// Composing 50 Group 4 pages of 44 x 34 inches at 400 dpi into one PDF, against tiff2pdf making
// one PDF of the same pages as one multi-page TIFF. The composer may take at most as long.
#include "peers/pdf_components/compose.h"
#include "platform/files.h"
#include "platform/process.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <tiffio.h>

#include <filesystem>
#include <stdexcept>

namespace {

constexpr std::uint32_t Density = 400;
constexpr std::uint32_t Width = 44 * Density;
constexpr std::uint32_t Height = 34 * Density;
constexpr int Pages = 50;

/// A drawing's page: a border, a grid of thin lines every inch, a title block and diagonals.
std::vector<std::uint8_t> Row(std::uint32_t y)
{
    std::vector<std::uint8_t> row((Width + 7) / 8);
    const auto set = [&](std::uint32_t x) {
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    };
    const bool border = y < 40 || y >= Height - 40;
    const bool gridRow = y % Density < 3;
    const bool titleBlock = y > Height - 3 * Density;
    for (std::uint32_t x = 0; x < Width; ++x) {
        if (border || x < 40 || x >= Width - 40 || gridRow || x % Density < 3 ||
            x == y * Width / Height || x == Width - 1 - y * Width / Height ||
            (titleBlock && x > Width - 10 * Density && (x + y) % 7 == 0))
            set(x);
    }
    return row;
}

void SetPageTags(TIFF* tiff)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, Width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, Height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, Height);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(Density));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(Density));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

/// One page coded once; its bytes go into every file.
std::vector<std::uint8_t> CodedPage(const std::string& folder)
{
    const std::string path = folder + "/coded.tif";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    SetPageTags(tiff);
    for (std::uint32_t y = 0; y < Height; ++y) {
        std::vector<std::uint8_t> row = Row(y);
        if (TIFFWriteScanline(tiff, row.data(), y, 0) != 1)
            throw std::runtime_error("The page cannot be coded.");
    }
    TIFFClose(tiff);
    tiff = TIFFOpen(path.c_str(), "r");
    std::vector<std::uint8_t> coded(static_cast<std::size_t>(TIFFGetStrileByteCount(tiff, 0)));
    (void)TIFFReadRawStrip(tiff, 0, coded.data(), static_cast<tmsize_t>(coded.size()));
    TIFFClose(tiff);
    return coded;
}

void WritePages(const std::string& path, std::vector<std::uint8_t>& coded, int pages)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    for (int page = 0; page < pages; ++page) {
        SetPageTags(tiff);
        if (TIFFWriteRawStrip(tiff, 0, coded.data(), static_cast<tmsize_t>(coded.size())) < 0 ||
            !TIFFWriteDirectory(tiff))
            throw std::runtime_error("The pages cannot be written.");
    }
    TIFFClose(tiff);
}

struct Pages50 {
    std::string folder;
    std::vector<std::string> pageFiles;
    std::string multiPage;

    Pages50()
    {
        folder = (std::filesystem::temp_directory_path() / "compose-pdf-bench").string();
        std::filesystem::create_directories(folder);
        std::vector<std::uint8_t> coded = CodedPage(folder);
        for (int page = 0; page < Pages; ++page) {
            pageFiles.push_back(fmt::format("{}/page{:02}.tif", folder, page));
            WritePages(pageFiles.back(), coded, 1);
        }
        multiPage = folder + "/all.tif";
        WritePages(multiPage, coded, Pages);
    }
    ~Pages50() { std::filesystem::remove_all(folder); }
};

const Pages50& ThePages()
{
    static const Pages50 pages;
    return pages;
}

void ComposePdf(benchmark::State& state)
{
    const Pages50& pages = ThePages();
    const std::string out = pages.folder + "/composed.pdf";
    for (auto _ : state) {
        if (pdfcomponents::ComposePdf(pages.pageFiles, out, true, {}) !=
            pdfcomponents::ComposeEnd::Done)
            state.SkipWithError("The composition stopped.");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}

void Tiff2Pdf(benchmark::State& state)
{
    const Pages50& pages = ThePages();
    const std::string out = pages.folder + "/tiff2pdf.pdf";
    for (auto _ : state) {
        const platform::RunResult result = platform::RunProgram(
            {.program = "tiff2pdf", .arguments = {"-o", out, pages.multiPage}});
        if (!result.Succeeded())
            state.SkipWithError("tiff2pdf failed.");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}

BENCHMARK(ComposePdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(Tiff2Pdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

BENCHMARK_MAIN();
