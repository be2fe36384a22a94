#include "shopfloor/settings/drawing_defaults.h"

#include "platform/error.h"
#include "platform/text.h"
#include "prefhost/key_icons.h"
#include "shopfloor/settings/exchange.h"
#include "shopfloor/settings/global_settings.h"
#include "uistrings/shopfloor_settings.h"

#include <algorithm>

namespace shopfloor {

namespace {

using records::DrawingDefaults;

constexpr std::size_t NameSize = 32;
constexpr double LeastAccuracy = 0.5;
constexpr double GreatestAccuracy = 5.0;
const std::string Cad = "FILE_PROCESSING/TARNIX/";

/// A drawing default's key is its ticket entry in capitals.
Key DrawingKey(std::string entry)
{
    return {"JOB/JOBDEFAULTS/" + platform::ToUpper(entry), entry};
}

Key CadKey(const std::string& section, std::string entry)
{
    return {Cad + section + "/" + platform::ToUpper(entry), entry};
}

struct RealField {
    const char* entry;
    double DrawingDefaults::*field;
    bool isLength; ///< In a ticket; the settings tree reads every real as a length.
};

constexpr RealField Reals[] = {
    {"DrawingWidth", &DrawingDefaults::DrawingWidth, true},
    {"DrawingHeight", &DrawingDefaults::DrawingHeight, true},
    {"PaperWidth", &DrawingDefaults::PaperWidth, true},
    {"PaperHeight", &DrawingDefaults::PaperHeight, true},
    {"XOffset", &DrawingDefaults::XOffset, false},
    {"YOffset", &DrawingDefaults::YOffset, false},
    {"Scale", &DrawingDefaults::Scale, false},
};

void ListDrawing(Exchange&& exchange, DrawingDefaults& drawing)
{
    exchange.Number(DrawingKey("Copies"), drawing.Copies, 1);
    exchange.Flag(DrawingKey("Mirror"), drawing.Mirror);
    exchange.Number(DrawingKey("Center"), drawing.Center);
    exchange.Flag(DrawingKey("Rotate90"), drawing.Rotate90);
    exchange.Flag(DrawingKey("Rotate180"), drawing.Rotate180);
    exchange.Number(DrawingKey("BorderRemoval"), drawing.BorderRemoval);
    exchange.Number(DrawingKey("Media"), drawing.Media, 1);
    exchange.Path(DrawingKey("PenSet"), drawing.PenSet, R"(C:\YZO\STANDARD.PEN)");
}

void ListCadPlot(Exchange& exchange, CadDefaults& cad)
{
    records::TarnixPlotSettings& plot = cad.Plot;
    Key savedExtents = CadKey("DEFAULTS/PLOTBY", "UseSavedExtents");
    savedExtents.definition = {"CHECK | <EMPTY> | VIEW_ALWAYS | TRUE", prefhost::IconFileCad,
                               msg::SettingSavedExtents, msg::SettingSavedExtentsHelp};

    exchange.Number(CadKey("DEFAULTS/PLOTBY", "PlotBy"), plot.PlotBy);
    exchange.Number(CadKey("DEFAULTS/ADVANCED", "TileMode"), plot.TileMode);
    exchange.Flag(CadKey("DEFAULTS/PLOTBY", "UseMetric"), plot.UseMetric);
    exchange.Flag(savedExtents, plot.UseSavedExtents, true);
    exchange.Number(CadKey("DEFAULTS/PLOTBY", "Scale"), plot.Scale, 1);
    exchange.Number(CadKey("DEFAULTS/PLOTBY", "ScaleNumerator"), plot.ScaleNumerator, 1);
    exchange.Text(CadKey("DEFAULTS/PLOTBY", "ViewName"), plot.ViewName, NameSize, "ALL");
    exchange.Text(CadKey("DEFAULTS/DIRECTORIES", "FontName"), plot.FontName, NameSize,
                  "SIMPLEX.SHX");
    exchange.Path(CadKey("DEFAULTS/DIRECTORIES", "SHXPath"), plot.SHXPath, R"(C:\TARNIX)");
    exchange.Path(CadKey("DEFAULTS/DIRECTORIES", "XREFPath"), plot.XREFPath, R"(C:\TARNIX)");
    exchange.Number(CadKey("SETTINGS", "LineTypes"), plot.LineTypes, 1);
    exchange.Hundredths(CadKey("SETTINGS", "Accuracy"), plot.Accuracy, 300);
    exchange.Number({Cad + "SETTINGS/USER14"}, cad.UseR14);
    exchange.Flag({"", "UseR14"}, cad.UseR14);
}

void LoadCad(Exchange&& loader, CadDefaults& cad, bool keepCurrent)
{
    ListCadPlot(loader, cad);
    // No ticket entry: whoever can drop a ticket must not choose the program that is started.
    loader.Path({Cad + "DEFAULTS/GENERAL/R14EXECUTE"}, cad.R14Execute);
    loader.Number(CadKey("DEFAULTS/GENERAL", "TrnxOversized"), cad.TrnxOversized, 10);
    loader.Number(CadKey("DEFAULTS/GENERAL", "TrnxUndersized"), cad.TrnxUndersized, 30);

    cad.Plot.Accuracy = std::clamp(cad.Plot.Accuracy, LeastAccuracy, GreatestAccuracy);
    if (!keepCurrent) {
        cad.Plot.Converted = false;
        cad.Plot.Loaded = true;
    }
}

void ListJobFlags(Exchange&& exchange, JobValues& job, GeneralValues& general)
{
    exchange.Flag({"JOB/JOBDEFAULTS/AUTOPAPERSIZE"}, job.AutoPaperSize);
    exchange.Flag({"JOB/SETTINGS/ALLOWAUTOROTATE"}, job.AllowAutoRotate);
    exchange.Flag({"JOB/JOBDEFAULTS/PREVENTBLANKJOBINFO"}, job.PreventBlankJobInfo);
    exchange.Number({"GENERAL/SETTINGS/MAXPAPERWIDTH"}, general.MaxPaperWidth);
}

} // namespace

void LoadDrawingDefaults(Settings& settings, WorkingValues& values)
{
    values.Printer.MetricUnits = values.IsMetric();
    for (const RealField& real : Reals) {
        double& value = values.Drawing.*real.field;
        value = settings.GetSettingDouble(DrawingKey(real.entry).path, value);
    }
    ListDrawing(TreeLoader(settings), values.Drawing);
    LoadTarnixPlotDefaults(settings, values.Cad);
    LoadJobSettingFlags(settings, values);
}

void LoadDrawingDefaults(Settings& settings, WorkingValues& values, const std::string& ticketPath,
                         bool keepCurrent)
{
    auto ticket = platform::IniFile::Load(ticketPath);
    const std::string asFound = ticket.Text();

    TicketSection job(ticket, "JOB", keepCurrent);
    const DrawingDefaults defaults;
    for (const auto& [entry, field, isLength] : Reals) {
        if (isLength)
            job.ReadProfileLengthOrInit(entry, defaults.*field, values.Drawing.*field);
        else
            job.ReadProfileRealOrInit(entry, defaults.*field, values.Drawing.*field);
    }
    ListDrawing(TicketLoader(job), values.Drawing);
    LoadCad(TicketLoader({ticket, "TARNIX", keepCurrent}), values.Cad, keepCurrent);
    LoadJobSettingFlags(settings, values);

    // A ticket that cannot be completed has still been read, so its job goes on.
    if (ticket.Text() != asFound)
        platform::Guarded([&] { ticket.Save(ticketPath); });
}

void LoadTarnixPlotDefaults(Settings& settings, CadDefaults& cad)
{
    LoadCad(TreeLoader(settings), cad, false);
}

void LoadJobSettingFlags(Settings& settings, WorkingValues& values)
{
    ListJobFlags(TreeLoader(settings), values.Job, values.General);
    settings.GetValues("GENERAL/SETTINGS/HONOREMAIL",
                       {"CHECK | <EMPTY> | VIEW_ALWAYS | FALSE", prefhost::IconEmailNotice,
                        msg::SettingHonorEmail, msg::SettingHonorEmailHelp});
}

void SaveJobDefaults(Settings& settings, const WorkingValues& values)
{
    WorkingValues saved = values;
    SaveUnitsSetting(settings, values);
    ListJobFlags(TreeSaver(settings), saved.Job, saved.General);
    for (const RealField& real : Reals)
        settings.SetSettingDouble(DrawingKey(real.entry).path, values.Drawing.*real.field);
    ListDrawing(TreeSaver(settings), saved.Drawing);
}

void SaveCadPlotDefaults(Settings& settings, CadDefaults cad)
{
    cad.Plot.LineTypes = 1;
    TreeSaver saver(settings);
    ListCadPlot(saver, cad);
}

DrawingDefaultsGuard::DrawingDefaultsGuard(WorkingValues& values)
    : values_(values), drawing_(values.Drawing), cad_(values.Cad)
{}

DrawingDefaultsGuard::~DrawingDefaultsGuard()
{
    values_.Drawing = std::move(drawing_);
    values_.Cad = std::move(cad_);
}

} // namespace shopfloor
