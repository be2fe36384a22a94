// A converter whose drawings have a model with one view, and a sheet. Its result is the file
// "result.juv" beside the drawing.
#include "imaging/imagekit/imagekit.h"
#include "platform/files.h"
#include "platform/paths.h"

SHOPFLOOR_EXPORT int Process_DWG_StartUp(void*)
{
    return 3;
}

SHOPFLOOR_EXPORT int Process_DWG_GetFormatInformation(ImageHandle image)
{
    if (platform::StemOf(Image_GetFileNameA(image)) == "unreadable")
        return 1;
    Image_DWG_SetNumLayouts(image, 2);
    Image_DWG_SetLayoutNameA(image, 0, "Model");
    Image_DWG_SetLayoutIsModelSpace(image, 0, 1);
    Image_DWG_SetLayoutNameA(image, 1, "Sheet");
    Image_DWG_SetNumViews(image, 1);
    Image_DWG_SetViewNameA(image, 0, "North");
    Image_DWG_SetViewIsModelSpace(image, 0, 1);
    Image_DWG_ReadFromLayoutList(image, 0);
    return 0;
}

SHOPFLOOR_EXPORT int Process_DWG_ProcessImage(ImageHandle image, void*, std::uint8_t*, int)
{
    platform::CopyFile(platform::FolderOf(Image_GetFileNameA(image)) + "/result.juv",
                       Image_GetIntermediateFileNameA(image));
    return 0;
}

SHOPFLOOR_EXPORT void Process_DWG_SetOversizedPercent(int) {}
SHOPFLOOR_EXPORT void Process_DWG_SetUndersizedPercent(int) {}
SHOPFLOOR_EXPORT void Process_DWG_SetHideTarnix(int) {}
SHOPFLOOR_EXPORT void Process_DWG_SetAuditDrawings(int) {}
SHOPFLOOR_EXPORT void Process_DWG_SetSaveAuditedDrawings(int) {}
SHOPFLOOR_EXPORT void Process_DWG_SetPloviDeskMode(int) {}
SHOPFLOOR_EXPORT void Process_DWG_ShutDown() {}
SHOPFLOOR_EXPORT void Process_DWG_GetVersionMajor() {}
SHOPFLOOR_EXPORT void Process_DWG_SetDetectPaperSize() {}
SHOPFLOOR_EXPORT void Process_DWG_GetPlotStylesDirectoryA() {}
SHOPFLOOR_EXPORT void Process_DWG_GetPlotStylesDirectoryW() {}
SHOPFLOOR_EXPORT void Process_DWG_PaintThumbnailA() {}
SHOPFLOOR_EXPORT void Process_DWG_GetHideTarnix() {}
SHOPFLOOR_EXPORT void Process_DWG_GetAuditDrawings() {}
SHOPFLOOR_EXPORT void Process_DWG_GetSaveAuditedDrawings() {}
SHOPFLOOR_EXPORT void Process_DWG_AuditDrawing() {}
