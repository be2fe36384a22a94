#include "shopfloor/settings/config_fields.h"

#include "platform/log.h"
#include "platform/text.h"
#include "shopfloor/settings/drawing_defaults.h"
#include "shopfloor/settings/global_settings.h"
#include "shopfloor/settings/key_registration.h"
#include "shopfloor/settings/printer_options.h"
#include "shopfloor/settings/queue_list.h"

#include <algorithm>
#include <cmath>

namespace shopfloor {

namespace {

namespace lists = job_default_lists;

const std::string PostScriptGroup = "FILE_PROCESSING/POSTSCRIPT/";
const std::string CadGroup = "FILE_PROCESSING/TARNIX/";
const std::string FolderGroup = "DEFAULT_DIRECTORIES/";

constexpr int SmallestBand = 262144;
constexpr int LargestListedSelection = 6;
constexpr int TwoMegabytes = 2097152;

int PercentOf(const std::string& text)
{
    constexpr int Most = 100;
    return std::clamp(platform::LeadingInteger(text), 0, Most);
}

template <class Values, class Value>
int IndexOf(const Values& values, Value value)
{
    const auto found = std::ranges::find(values, value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

void StoreJobDefaults(const JobDefaultFields& fields, records::DrawingDefaults& drawing)
{
    drawing.Copies = fields.Copies;
    if (fields.Media.Changed() && fields.Media.index >= 0)
        drawing.Media = static_cast<records::Media>(fields.Media.index + 1);
    if (fields.Orientation.Changed()) {
        const int orientation = fields.Orientation.index;
        drawing.Mirror = (orientation & 4) != 0;
        drawing.Rotate90 = (orientation & 1) != 0;
        drawing.Rotate180 = (orientation & 2) != 0;
    }
    if (fields.BorderRemoval.Changed()) {
        const int index = fields.BorderRemoval.index;
        drawing.BorderRemoval = index >= 0 && index < std::ssize(lists::BorderRemovals)
                                    ? lists::BorderRemovals[index]
                                    : lists::BorderRemovals[2];
    }
    if (fields.Alignment.Changed()) {
        const int index = fields.Alignment.index;
        drawing.Center = static_cast<records::Alignment>(
            index >= 0 && index < std::ssize(lists::Alignments) ? lists::Alignments[index]
                                                                : lists::Alignments[1]);
    }
    const int scale = fields.Scale.index;
    if (fields.Scale.Changed() && scale >= 0 && scale < std::ssize(lists::Scales))
        drawing.Scale = lists::Scales[scale];
    drawing.PenSet = fields.PenSet;
    drawing.PaperWidth = fields.PaperWidth;
    drawing.PaperHeight = fields.PaperHeight;
}

void StoreFolders(const FolderFields& fields, Folders& folders)
{
    folders.Converted = fields.Converted;
    folders.Jobs = fields.Jobs;
    folders.Pens = fields.Pens;
    folders.Labels = fields.Labels;
    folders.Drawings = fields.Drawings;
    folders.Scans = fields.Scans;
    folders.RetainDrawingPath = fields.RetainDrawingPath;
}

void WriteFolders(Settings& tree, const Folders& folders)
{
    tree.SetSettingString(ConvertedFolderKey, folders.Converted);
    tree.SetSettingString(FolderGroup + "JOBPATH", folders.Jobs);
    tree.SetSettingString(FolderGroup + "PENPATH", folders.Pens);
    tree.SetSettingString(FolderGroup + "LBLPATH", folders.Labels);
    tree.SetSettingString(FolderGroup + "DRAWINGPATH", folders.Drawings);
    tree.SetSettingString(FolderGroup + "SCANPATH", folders.Scans);
    tree.SetSettingBool(FolderGroup + "RETAINDRAWINGPATH", folders.RetainDrawingPath);
}

void WritePostScript(Settings& tree, const PostScriptFields& fields)
{
    tree.SetSettingString(PostScriptGroup + "POSTSCRIPTDUMP", fields.DumpFolder);
    tree.SetSettingString(GhostscriptKey.path, fields.InterpreterProgram);
    tree.SetSettingString(PostScript3ConverterKey.path, fields.ConverterProgram);
    tree.SetSettingString(PostScriptGroup + "SOFTWARE_OTHER", fields.OtherProgram);
    tree.SetSettingInt(PostScriptGroup + "SOFTWARE_TYPE", fields.ConverterKind);
    tree.SetSettingInt(PostScriptGroup + "GHOSTSCRIPT_RESOLUTION",
                       std::clamp(fields.InterpreterResolution, LeastInterpreterResolution,
                                  GreatestInterpreterResolution));
    tree.SetSettingInt(PostScriptGroup + "WUQ_POSTSCRIPT3_CONVERTER_RESOLUTION",
                       std::clamp(fields.ConverterResolution, LeastConverterResolution,
                                  GreatestConverterResolution));
}

} // namespace

int BandSizeOfSelection(int selection)
{
    selection = std::clamp(selection, 0, LargestListedSelection);
    constexpr int Megabyte = 1048576;
    return selection <= 2 ? SmallestBand << selection : Megabyte << (selection - 2);
}

int BandSizeSelection(int bandSize)
{
    if (bandSize <= SmallestBand)
        return 0;
    if (bandSize <= 2 * SmallestBand)
        return 1;
    if (bandSize <= 4 * SmallestBand)
        return 2;
    int selection = 3;
    for (int megabytes = bandSize / TwoMegabytes; megabytes > 1; megabytes /= 2)
        ++selection;
    return std::min(selection, LargestListedSelection);
}

int ScaleIndex(double scale)
{
    // Only an exact entry is selected; any other scale shows no selection and is kept.
    return IndexOf(lists::Scales, scale);
}

int AlignmentIndex(records::Alignment alignment)
{
    return std::max(IndexOf(lists::Alignments, static_cast<int>(alignment)), 0);
}

int BorderRemovalIndex(int border)
{
    return std::max(IndexOf(lists::BorderRemovals, border), 0);
}

int OrientationIndex(const records::DrawingDefaults& drawing)
{
    using namespace lists;
    if (drawing.Mirror)
        return Mirrored;
    if (drawing.Rotate90 && drawing.Rotate180)
        return Turned270;
    if (drawing.Rotate90)
        return Turned90;
    return drawing.Rotate180 ? Turned180 : Upright;
}

ConfigFields ConfigFields::Load(const Configuration& configuration)
{
    const WorkingValues& values = configuration.Values;
    const Settings& tree = configuration.Tree;
    const records::DrawingDefaults& drawing = values.Drawing;
    ConfigFields fields;

    fields.UnitsAtOpen = values.IsMetric() ? records::Units::Millimetres : records::Units::Inches;
    fields.General = {
        .Logging = values.Log.Logging,
        .LoggingKind = values.Log.OdbcLogging && values.Log.WuqLogging
                           ? GeneralFields::ExtendedAccounting
                           : GeneralFields::AccountingOnly,
        .WeeklyDatabases = values.Log.OdbcWeekly,
        .NegativePaper = values.Viewer.NegativePaper,
        .PreventBlankJobInfo = values.Job.PreventBlankJobInfo,
        .Units = fields.UnitsAtOpen,
        .BandSizeSelection = BandSizeSelection(values.General.BandSize),
    };

    const int media = static_cast<int>(drawing.Media) - 1;
    fields.JobDefaults = {
        .PenSet = drawing.PenSet,
        .Copies = drawing.Copies,
        .Alignment = ListChoice::Showing(AlignmentIndex(drawing.Center)),
        .BorderRemoval = ListChoice::Showing(BorderRemovalIndex(drawing.BorderRemoval)),
        .Media = ListChoice::Showing(media >= 0 && media < lists::MediaEntries ? media : -1),
        .Orientation = ListChoice::Showing(OrientationIndex(drawing)),
        .Scale = ListChoice::Showing(ScaleIndex(drawing.Scale)),
        .PaperWidth = drawing.PaperWidth,
        .PaperHeight = drawing.PaperHeight,
        .AutoPaperSize = values.Job.AutoPaperSize,
    };

    const shopfloor::Folders& folders = values.Folders;
    fields.Folders = {folders.Converted, folders.Jobs,  folders.Labels,           folders.Pens,
                      folders.Drawings,  folders.Scans, folders.RetainDrawingPath};

    // Read whether or not an output is installed: every save writes them.
    fields.PostScript = {
        .DumpFolder = tree.GetSettingString(PostScriptGroup + "POSTSCRIPTDUMP"),
        .InterpreterProgram = tree.GetSettingString(GhostscriptKey.path),
        .ConverterProgram = tree.GetSettingString(PostScript3ConverterKey.path),
        .OtherProgram = tree.GetSettingString(PostScriptGroup + "SOFTWARE_OTHER"),
        .ConverterKind = tree.GetSettingInt(PostScriptGroup + "SOFTWARE_TYPE"),
        .InterpreterResolution = tree.GetSettingInt(PostScriptGroup + "GHOSTSCRIPT_RESOLUTION"),
        .ConverterResolution =
            tree.GetSettingInt(PostScriptGroup + "WUQ_POSTSCRIPT3_CONVERTER_RESOLUTION"),
    };
    if (fields.PostScript.ConverterKind == 0)
        fields.PostScript.ConverterKind = PostScriptFields::Converter;

    fields.Cad = {
        .BatchPlotProgram = values.Cad.R14Execute,
        .ConversionMode = values.Cad.UseR14 ? 1 : 0,
        .Oversize = std::to_string(values.Cad.TrnxOversized),
        .Undersize = std::to_string(values.Cad.TrnxUndersized),
    };
    return fields;
}

void ConfigFields::Save(Configuration& configuration)
{
    WorkingValues& values = configuration.Values;
    Settings& tree = configuration.Tree;
    // Every key of the sheet, also those that the groups' savers write, stops the save when the
    // server refuses it.
    const Settings::RefusalsThrow strict(tree);

    values.Log.Logging = General.Logging;
    values.Job.AutoPaperSize = JobDefaults.AutoPaperSize;
    // Both kinds that the page offers keep their records in the accounting database.
    values.Log.OdbcLogging = true;
    values.Log.WuqLogging = General.LoggingKind == GeneralFields::ExtendedAccounting;
    values.Log.OdbcWeekly = General.WeeklyDatabases;
    values.Job.PreventBlankJobInfo = General.PreventBlankJobInfo;
    values.Viewer.NegativePaper = General.NegativePaper;
    values.General.BandSize = BandSizeOfSelection(General.BandSizeSelection);
    values.Drawing.Units = General.Units;
    values.Printer.MetricUnits = General.Units != records::Units::Inches;

    StoreJobDefaults(JobDefaults, values.Drawing);
    StoreFolders(Folders, values.Folders);

    CadDefaults& cad = values.Cad;
    cad.UseR14 = Cad.ConversionMode == 1;
    cad.R14Execute = Cad.BatchPlotProgram;
    cad.TrnxOversized = PercentOf(Cad.Oversize);
    cad.TrnxUndersized = PercentOf(Cad.Undersize);
    if (General.Units != UnitsAtOpen) {
        cad.Plot.UseMetric = General.Units == records::Units::Millimetres;
        UnitsAtOpen = General.Units;
    }

    platform::LogDebug(std::string("Config::Save() - gODBCLogging is: ") +
                       (values.Log.OdbcLogging ? "TRUE" : "FALSE"));
    // The logging flags, the band size, the queue timer, the weekly databases and the printer
    // options.
    SaveGlobalSettings(tree, values);
    tree.SetSettingBool("JOB/JOBDEFAULTS/FOLD", values.Job.FoldEnabled);
    // The drawing defaults with the paper, the units and the job flags.
    SaveJobDefaults(tree, values);
    SaveCadPlotDefaults(tree, cad);
    tree.SetSettingString(CadGroup + "DEFAULTS/GENERAL/R14EXECUTE", cad.R14Execute);
    tree.SetSettingInt(CadGroup + "DEFAULTS/GENERAL/TRNXOVERSIZED", cad.TrnxOversized);
    tree.SetSettingInt(CadGroup + "DEFAULTS/GENERAL/TRNXUNDERSIZED", cad.TrnxUndersized);
    WritePostScript(tree, PostScript);
    SaveViewerSettings(tree, values.Viewer);
    WriteFolders(tree, values.Folders);

    LoadQueueList(tree, values);
}

} // namespace shopfloor
