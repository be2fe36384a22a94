// A converter that looks for the default font, and for "result.juv", which is its result.
#include "platform/export.h"
#include "platform/files.h"
#include "records/tarnix_plot_settings.h"
#include "shopfloor/input/cad/dwg_entry_points.h"

#include <cstdlib>

using namespace shopfloor;

namespace {

dwg::CreateProgress* createProgress;
dwg::DestroyProgress* destroyProgress;
dwg::Progress* progress;
dwg::FindFile* findFile;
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
SHOPFLOOR_EXPORT void SetFillTrnxPage(dwg::FillPage*) {}
SHOPFLOOR_EXPORT void GetTarnixInfo(const char*, dwg::InfoPage*, int) {}
SHOPFLOOR_EXPORT void GetDWGPreview() {}

SHOPFLOOR_EXPORT void DWGtoJUV(records::Image*, records::TarnixPlotSettings* settings,
                               dwg::Context*)
{
    createProgress();
    progress(50);
    if (findFile(R"(Z:\ELSEWHERE\RESULT.JUV)", found, references.c_str()) == dwg::Found)
        platform::CopyFile(found, settings->OutputPath);
    destroyProgress();
}
