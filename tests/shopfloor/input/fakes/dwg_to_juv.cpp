// A converter that looks for the default font, and for "result.juv", which is its result.
#include "platform/export.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "records/tarnix_plot_settings.h"
#include "shopfloor/input/cad/dwg_entry_points.h"

#include <cstdlib>

using namespace shopfloor;

namespace {

dwg::CreateProgress* createProgress;
dwg::DestroyProgress* destroyProgress;
dwg::Progress* progress;
dwg::FindFile* findFile;
dwg::FillPage* fillPage;
std::string references;
char found[dwg::PathSize];

} // namespace

SHOPFLOOR_EXPORT double GetVersionNumber()
{
    return std::getenv("FAKE_DWG_TOO_NEW") ? 1.1 : 1.0;
}
SHOPFLOOR_EXPORT int InitDWGtoJUV()
{
    return 1;
}
SHOPFLOOR_EXPORT void FreeDWGtoJUV() {}
SHOPFLOOR_EXPORT void SetFontSearchPath(const char*) {}
SHOPFLOOR_EXPORT void SetXRefSearchPath(const char* folders)
{
    references = folders;
}
SHOPFLOOR_EXPORT void SetDefaultFont(const char* name)
{
    findFile(name, found, "");
}
SHOPFLOOR_EXPORT void SetCreateProgress(dwg::CreateProgress* callback)
{
    createProgress = callback;
}
SHOPFLOOR_EXPORT void SetDestroyProgress(dwg::DestroyProgress* callback)
{
    destroyProgress = callback;
}
SHOPFLOOR_EXPORT void SetDWGProgress(dwg::Progress* callback)
{
    progress = callback;
}
SHOPFLOOR_EXPORT void SetFindDWGFile(dwg::FindFile* callback)
{
    findFile = callback;
}
SHOPFLOOR_EXPORT void SetTarnixDialog(dwg::SettingsSheet*) {}
SHOPFLOOR_EXPORT void SetRotateDrawing(dwg::RotateDrawing*) {}
SHOPFLOOR_EXPORT void SetFixExtents(dwg::FixExtents*) {}
SHOPFLOOR_EXPORT void SetFillTrnxPage(dwg::FillPage* callback)
{
    fillPage = callback;
}

/// A drawing named "flat.dwg" has no views; every other has two, and two layouts.
SHOPFLOOR_EXPORT void GetTarnixInfo(const char* path, dwg::InfoPage* page, int withLists)
{
    const std::string name = platform::FileNameOf(path);
    fillPage(page, 0, name.c_str());
    fillPage(page, 1, "AC1015");
    fillPage(page, 2, "Inches");
    fillPage(page, 3, "2 layers");
    if (name != "flat.dwg") {
        fillPage(page, 6, "North");
        fillPage(page, 6, "South");
    }
    fillPage(page, 10, "Model");
    fillPage(page, 10, "Sheet");
    fillPage(page, 11, "Sheet");
    if (withLists) {
        fillPage(page, 7, "ROMANS.SHX");
        fillPage(page, 7, "ROMANS.SHX");
        fillPage(page, 8, "site.dwg");
        fillPage(page, 9, "Plotter");
    }
}

/// A black square in the middle.
SHOPFLOOR_EXPORT int GetDWGPreview(const char*, std::uint32_t* pixels, int width, int height,
                                   int stride)
{
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = pixels + y * (stride / 4);
        for (int x = 0; x < width; ++x) {
            const bool mark =
                x >= width / 4 && x < width * 3 / 4 && y >= height / 4 && y < height * 3 / 4;
            row[x] = mark ? 0xFF000000 : 0xFFFFFFFF;
        }
    }
    return 1;
}

SHOPFLOOR_EXPORT void DWGtoJUV(records::Image*, records::TarnixPlotSettings* settings,
                               dwg::Context*)
{
    createProgress();
    progress(50);
    if (findFile(R"(Z:\ELSEWHERE\RESULT.JUV)", found, references.c_str()) == dwg::Found)
        platform::CopyFile(found, settings->OutputPath);
    destroyProgress();
}
