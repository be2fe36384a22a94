#include "shopfloor/input/cad/dwg_processing_library.h"

#include "imaging/imagekit/imagekit.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "prefhost/key_icons.h"
#include "shopfloor/input/cad/scale_fraction.h"
#include "uistrings/settings_keys.h"

#include <algorithm>

namespace shopfloor {
namespace {

using records::CadProcessing;
using records::Image;
using records::PlotArea;

/// Each has "Process_DWG_" in front.
constexpr const char* EntryPoints[] = {
    "StartUp",
    "ShutDown",
    "GetFormatInformation",
    "ProcessImage",
    "SetOversizedPercent",
    "SetUndersizedPercent",
    "SetHideTarnix",
    "SetAuditDrawings",
    "SetSaveAuditedDrawings",
    "SetPloviDeskMode",
    "GetVersionMajor",
    "SetDetectPaperSize",
    "GetPlotStylesDirectoryA",
    "GetPlotStylesDirectoryW",
    "PaintThumbnailA",
    "GetHideTarnix",
    "GetAuditDrawings",
    "GetSaveAuditedDrawings",
    "AuditDrawing",
};

enum ScaleMode { GivenScale = 0, FitToPaper = 1 };

template <class Function>
Function* Entry(const platform::Module& module, const char* name)
{
    return module.Find<Function>(fmt::format("Process_DWG_{}", name).c_str());
}

bool IsSwitchedOn(Settings& settings)
{
    const KeyDefinition method = {"CHECK | <EMPTY> | VIEW_ALWAYS | TRUE", prefhost::IconFileCad,
                                  msg::ChoiceOwnConverter, msg::ChoiceOwnConverter};
    return settings.GetValues("FILE_PROCESSING/TARNIX/DEFAULTS/GENERAL/METHOD", method) ==
           FlagText(true);
}

void PassOptions(const platform::Module& module)
{
    static constexpr struct {
        const char* value;
        std::uint32_t usual;
        const char* setter;
    } Options[] = {
        {"Hide Tarnix", 1, "SetHideTarnix"},
        {"Audit Drawings", 0, "SetAuditDrawings"},
        {"Save Audited Drawings", 0, "SetSaveAuditedDrawings"},
    };
    const platform::RegistryKey key(platform::RegistryRoot::CurrentUser,
                                    R"(Software\Wuq\WZX\Plovidesk\Config)");
    for (const auto& [value, usual, setter] : Options) {
        const auto stored = key.ReadDword(value);
        if (!stored)
            key.WriteDword(value, usual);
        Entry<void(int)>(module, setter)(static_cast<int>(stored.value_or(usual)));
    }
    Entry<void(int)>(module, "SetPloviDeskMode")(1);
}

using Record = std::unique_ptr<imagekit::ImageNode, decltype(&Image_Destroy)>;

/// With the layouts and views that the library finds in the file; null when it cannot read it.
Record ReadRecord(const platform::Module& module, const std::string& path)
{
    Record record(Image_Create(nullptr, 0), Image_Destroy);
    if (!record || !Image_SetFileNameA(record.get(), platform::AbsolutePath(path).c_str()) ||
        Entry<dwg::GetFormatInformation>(module, "GetFormatInformation")(record.get()) != 0)
        record.reset();
    return record;
}

/// Selects the view, provided that it lies in the same kind of space as the layout.
bool SelectView(ImageHandle record, const std::string& name)
{
    for (std::uint32_t view = 0; view < Image_DWG_GetNumViews(record) && !name.empty(); ++view) {
        if (platform::EqualsNoCase(name, Image_DWG_GetViewNameA(record, view)) &&
            !Image_DWG_GetViewIsModelSpace(record, view) == !Image_DWG_GetIsModelSpace(record))
            return Image_DWG_SetViewA(record, Image_DWG_GetViewNameA(record, view));
    }
    return false;
}

/// An area that the selected layout does not have becomes the extents.
PlotArea SelectPlotArea(ImageHandle record, const CadProcessing& cad)
{
    const bool modelSpace = Image_DWG_GetIsModelSpace(record);
    const bool possible = cad.PlotBy == PlotArea::Display ||
                          (cad.PlotBy == PlotArea::Limits && modelSpace) ||
                          (cad.PlotBy == PlotArea::Layout && !modelSpace) ||
                          (cad.PlotBy == PlotArea::NamedView && SelectView(record, cad.ViewName));
    return possible ? cad.PlotBy : PlotArea::Extents;
}

void WriteChoices(ImageHandle record, const Image& drawing)
{
    const CadProcessing cad = drawing.ProcessingSettings.Cad();
    if (!drawing.LayoutName.empty())
        Image_DWG_ReadFromLayoutListByNameA(record, drawing.LayoutName.c_str());
    Image_SetPaperWidth(record, drawing.PaperWidth);
    Image_SetPaperHeight(record, drawing.PaperHeight);
    Image_SetPenSetA(record, platform::ResolvePath(drawing.PenSetFileName).c_str());
    Image_DWG_SetPlotBy(record, static_cast<int>(SelectPlotArea(record, cad)));

    Image_DWG_SetScale(record, cad.Scale == 0 ? FitToPaper : GivenScale);
    if (cad.Scale != 0) {
        Image_DWG_SetScaleNumerator(record, std::max(cad.ScaleNumerator, 1));
        Image_DWG_SetScaleDenominator(record, cad.Scale);
    }
    Image_DWG_SetPlotStyleOrPenSet(record, 0);
    Image_SetDrawingUnits(record, cad.UseMetric);
}

ScaleFraction PlottedScale(ImageHandle record, ScaleFraction asked)
{
    if (Image_DWG_GetScale(record) == FitToPaper)
        return {1, 0};
    const double numerator = Image_DWG_GetScaleNumerator(record);
    const double denominator = Image_DWG_GetScaleDenominator(record);
    return numerator == asked.numerator && denominator == asked.denominator
               ? asked
               : ScaleToFraction(numerator, denominator);
}

void ReadChoices(ImageHandle record, Image& drawing)
{
    constexpr std::size_t LongestViewName = 31;
    drawing.PaperWidth = Image_GetPaperWidth(record);
    drawing.PaperHeight = Image_GetPaperHeight(record);
    drawing.LayoutName = Image_DWG_GetLayoutA(record);

    CadProcessing cad = drawing.ProcessingSettings.Cad();
    if (const int area = Image_DWG_GetPlotBy(record);
        area >= 0 && area <= static_cast<int>(PlotArea::Layout))
        cad.PlotBy = static_cast<PlotArea>(area);
    cad.ViewName = platform::CutUtf8(Image_DWG_GetViewA(record), LongestViewName);
    const ScaleFraction scale = PlottedScale(record, {std::max(cad.ScaleNumerator, 1), cad.Scale});
    cad.ScaleNumerator = scale.numerator;
    cad.Scale = scale.denominator;
    cad.UseMetric = Image_GetDrawingUnits(record) != 0;
    drawing.ProcessingSettings.Set(cad);
}

} // namespace

std::unique_ptr<DwgProcessingLibrary> DwgProcessingLibrary::Bind(ConversionContext& context,
                                                                 dwg::Flags& flags)
{
    if (!IsSwitchedOn(context.settings))
        return nullptr;
    auto module = LoadConverterLibrary("ProcessDWG2004.dll");
    if (!module)
        module = LoadConverterLibrary("ProcessDWG.dll");
    if (!module || !std::ranges::all_of(EntryPoints, [&](const char* name) {
            return Entry<void()>(*module, name) != nullptr;
        }))
        return nullptr;

    PassOptions(*module);
    std::unique_ptr<DwgProcessingLibrary> library(
        new DwgProcessingLibrary(*module, context.values.Cad, flags));
    static constexpr int UsableAnswers[] = {1, 3};
    if (std::ranges::count(UsableAnswers, Entry<dwg::StartUp>(*module, "StartUp")(nullptr)) == 0)
        library.reset();
    return library;
}

DwgProcessingLibrary::~DwgProcessingLibrary()
{
    Entry<void()>(module_, "ShutDown")();
}

void DwgProcessingLibrary::Convert(Image& drawing, const std::string& outputPath)
{
    const Record record = ReadRecord(module_, drawing.FileName);
    if (!record) {
        flags_.failed = true;
        return;
    }
    Image_SetIntermediateFileNameA(record.get(), outputPath.c_str());
    WriteChoices(record.get(), drawing);
    Entry<void(int)>(module_, "SetOversizedPercent")(defaults_.TrnxOversized);
    Entry<void(int)>(module_, "SetUndersizedPercent")(defaults_.TrnxUndersized);

    if (Entry<dwg::ProcessImage>(module_, "ProcessImage")(record.get(), nullptr, &flags_.skipAll,
                                                          platform::IsUnattended()) == 0)
        ReadChoices(record.get(), drawing);
    else
        flags_.failed = true;
}

CadLayoutLists DwgProcessingLibrary::FillCadLayoutLists(const std::string& path) const
{
    const Record record = ReadRecord(module_, path);
    CadLayoutLists lists;
    lists.currentLayout = Image_DWG_GetLayoutA(record.get());
    for (std::uint32_t layout = 0; layout < Image_DWG_GetNumLayouts(record.get()); ++layout)
        lists.layouts.emplace_back(Image_DWG_GetLayoutNameA(record.get(), layout));
    for (std::uint32_t view = 0; view < Image_DWG_GetNumViews(record.get()); ++view)
        lists.views.emplace_back(Image_DWG_GetViewNameA(record.get(), view));
    return lists;
}

} // namespace shopfloor
