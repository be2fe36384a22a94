#include "shopfloor/settings/global_settings.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/registry.h"
#include "platform/station.h"
#include "platform/text.h"
#include "shopfloor/settings/exchange.h"
#include "shopfloor/settings/key_registration.h"
#include "shopfloor/settings/printer_options.h"

#include <algorithm>

namespace shopfloor {

namespace {

constexpr int ShortestQueueTimer = 3000;
constexpr int SmallestBand = 64000;
constexpr int LargestBand = 0x1000000;
constexpr int NarrowestInfoBar = 100;
constexpr std::size_t LockPasswordSize = 33;
constexpr std::size_t FaceNameLength = 31;
constexpr std::size_t TemplateSize = 80;

const std::string UnitsKey = "GENERAL/SETTINGS/UNITS";
const std::string FullScaleKey = "PRINT/SETTINGS/GENERAL/WINDOWSPRINTERFULLSCALE";
constexpr std::string_view WeeklyValue = "ODBCWeekly";

void ListPenMapping(Exchange& exchange, records::PenMapping& mapping)
{
    using enum records::PenMapping;
    static constexpr std::pair<const char*, records::PenMapping> Flags[] = {
        {"PEN/DEFAULTS/MAPPENWIDTHS", Widths},
        {"PEN/DEFAULTS/MAPPENCOLORS", Colours},
        {"PEN/DEFAULTS/MAPPENFILLS", Fills},
        {"PEN/DEFAULTS/MAPPENSCREENING", Screening},
        {"PEN/DEFAULTS/MAPPENTRANSPARENCY", Transparency},
        {"PEN/DEFAULTS/MAPCOLORSTOPATTERNS", ColoursToPatterns},
        {"PEN/DEFAULTS/ALTERNATEFILL", AlternateFill},
    };
    for (const auto& [key, bit] : Flags) {
        bool on = HasAny(mapping, bit);
        exchange.Flag({key}, on);
        SetBits(mapping, bit, on);
    }
}

void ListGlobals(Exchange& exchange, WorkingValues& values)
{
    exchange.Flag({"GENERAL/SETTINGS/UNATTENDEDMODE"}, values.General.UnattendedMode);
    exchange.Flag({"GENERAL/SETTINGS/PREPROCESSMODE"}, values.General.PreprocessMode);
    exchange.Flag({"GENERAL/SETTINGS/SYSTEMLOCKED"}, values.General.SystemLocked);
    exchange.Text({"GENERAL/SETTINGS/SYSTEMLOCKEDPW"}, values.General.LockPassword,
                  LockPasswordSize);
    exchange.Number({"GENERAL/SETTINGS/BANDSIZE"}, values.General.BandSize);
    exchange.Flag({"QUEUE/SETTINGS/AUTOSAVEQUEUE"}, values.Queues.AutoSaveQueue);
    exchange.Flag({"QUEUE/SETTINGS/AUTOFLASHQUEUE"}, values.Queues.AutoFlashQueue);
    exchange.Number({"QUEUE/ADMIN/QUEUETIMER"}, values.Queues.QueueTimer);
    exchange.Flag({"JOB/SETTINGS/INVERTIMAGE"}, values.Job.InvertImage);
    exchange.Flag({"JOB/JOBDEFAULTS/AUTOPAPERSIZE"}, values.Job.AutoPaperSize);
    exchange.Flag({"JOB/SETTINGS/ALLOWAUTOROTATE"}, values.Job.AllowAutoRotate);
    exchange.Flag({"JOB/SETTINGS/ADDFILESOLDWAY"}, values.Job.AddFilesOldWay);
    exchange.Flag({"JOB/SETTINGS/IGNOREJDX"}, values.Job.IgnoreJdx);
    exchange.Flag({"FILE_PROCESSING/POSTSCRIPT/USEPOSTSCRIPTCOMMENT"},
                  values.Input.UsePostScriptComment);
    exchange.Flag({"FILE_PROCESSING/POSTSCRIPT/POSTSCRIPTPROMPTFORSIZE"},
                  values.Input.PostScriptPromptForSize);
    exchange.Flag({"PRINT/SETTINGS/OPTIONS/POSTSCRIPTUSEWUQEXTENTIONS"},
                  values.Print.PostScriptUseWuqExtensions);
    exchange.Flag({"LOG/LOGGING"}, values.Log.Logging);
    exchange.Flag({"LOG/ODBCLOGGING"}, values.Log.OdbcLogging);
    exchange.Flag({"LOG/WUQLOGGING"}, values.Log.WuqLogging);
    exchange.Flag({"LOG/SHEETANDSETLOGGING"}, values.Log.SheetAndSetLogging);
    ListPenMapping(exchange, values.PenMapping);
}

void ListReadOnlyGlobals(TreeLoader& loader, WorkingValues& values)
{
    loader.Flag({"PRINT/SETTINGS/GENERAL/WINDOWSPRINTERUSESRASTER"},
                values.Print.WindowsPrinterUsesRaster);
    loader.Flag({FullScaleKey}, values.Print.WindowsPrinterFullScale);
    loader.Flag({"PRINT/SETTINGS/GENERAL/WINDOWSPRINTERSIMPLE"}, values.Print.WindowsPrinterSimple);
    loader.Flag({"GENERAL/SETTINGS/PLOVIDOCSINSTALLED"}, values.General.PloviDocsInstalled);
    loader.Number({"JOB/SETTINGS/INFOBARWIDTH"}, values.Job.InfoBarWidth);
}

void ListResolutions(Exchange&& exchange, InputValues& input)
{
    exchange.Number({"FILE_PROCESSING/CALCOMP/RESOLUTION"}, input.CalcompResolution);
    exchange.Number({"FILE_PROCESSING/HPGL/RESOLUTION"}, input.HpglResolution);
}

void ListViewer(Exchange&& exchange, ViewerValues& viewer)
{
    exchange.Flag({"VIEWER/NEGATIVEPAPER"}, viewer.NegativePaper);
    exchange.Flag({"VIEWER/GRAYSCALEVIEWER"}, viewer.GrayscaleViewer);
    exchange.Flag({"VIEWER/QUICKDRAW"}, viewer.QuickDraw);
    exchange.Flag({"VIEWER/RASTERFIRST"}, viewer.RasterFirst);
}

void ListScan(Exchange&& exchange, ScanDefaults& scan)
{
    exchange.Number({"SCAN/DEFAULTS/RESOLUTION"}, scan.Resolution);
    exchange.Number({"SCAN/DEFAULTS/FILEFORMAT"}, scan.FileFormat);
    exchange.Flag({"SCAN/DEFAULTS/REALTIMEVIEW"}, scan.RealTimeView);
    exchange.Flag({"SCAN/DEFAULTS/GREYSCALEVIEW"}, scan.GreyScaleView);
    exchange.Flag({"SCAN/DEFAULTS/USETILEDTIFF"}, scan.UseTiledTiff);
    exchange.Flag({"SCAN/SETTINGS/IGNOREAUTOLENGTH"}, scan.IgnoreAutoLength);
    for (std::size_t i = 0; i < scan.Templates.size(); ++i)
        exchange.Text({"SCAN/SETTINGS/TEMPLATE" + std::to_string(i + 1)}, scan.Templates[i],
                      TemplateSize);
}

/// The accounting library reads this one value itself, so it lives in the registry.
platform::RegistryKey AccountingKey()
{
    return {platform::RegistryRoot::CurrentUser, R"(Software\Wuq\WZX\Plovidesk\Config)"};
}

bool LoadWeeklyFlag()
{
    try {
        if (const auto stored = AccountingKey().ReadDword(WeeklyValue))
            return static_cast<std::uint8_t>(*stored) != 0;
        AccountingKey().WriteDword(WeeklyValue, 0);
    } catch (const platform::Error& error) {
        platform::Tell(error.what(), platform::Icon::Information);
    }
    return false;
}

} // namespace

void LoadGlobalSettings(Settings& settings, WorkingValues& values)
{
    TreeLoader loader(settings);
    ListGlobals(loader, values);
    ListReadOnlyGlobals(loader, values);
    settings.ShowKey(FullScaleKey);

    values.Queues.QueueTimer = std::max(values.Queues.QueueTimer, ShortestQueueTimer);
    values.General.BandSize = std::clamp(values.General.BandSize, SmallestBand, LargestBand);
    values.Job.InfoBarWidth = std::max(values.Job.InfoBarWidth, NarrowestInfoBar);
    values.Log.OdbcWeekly = LoadWeeklyFlag();

    RegisterProgramKeys(settings);
}

void SaveGlobalSettings(Settings& settings, const WorkingValues& values)
{
    TreeSaver saver(settings);
    WorkingValues saved = values;
    ListGlobals(saver, saved);
    settings.SetSettingString("JOB/JOBDEFAULTS/DEFAULTDIR", platform::ProgramFolder());
    settings.SetSettingBool("PRINT/SETTINGS/GENERAL/LARGEWINDOWSPRINTFONT", false);
    SavePrinterOptions(settings, values);
    platform::Guarded([&] { AccountingKey().WriteDword(WeeklyValue, values.Log.OdbcWeekly); });
}

void LoadUnitsSetting(Settings& settings, WorkingValues& values)
{
    using enum records::Units;
    values.Drawing.Units = settings.GetSettingInt(UnitsKey) == 1 ? Inches : Millimetres;
}

bool SaveUnitsSetting(Settings& settings, const WorkingValues& values)
{
    return settings.SetSettingInt(UnitsKey,
                                  values.Drawing.Units == records::Units::Millimetres ? 0 : 1);
}

void LoadAsciiSettings(Settings& settings, InputValues& input)
{
    const std::string group = "FILE_PROCESSING/ASCII/";
    input.Ascii = {
        .FontName = settings.GetSettingStringAndStore(group + "FONTNAME"),
        .FontSize = settings.EnsureSettingInt(group + "FONTSIZE"),
        .CharacterSpacing = settings.EnsureSettingInt(group + "CHARACTERSPACING"),
        .LineSpacing = settings.EnsureSettingInt(group + "LINESPACING"),
        .CharacterRotation = settings.EnsureSettingInt(group + "CHARACTERROTATION"),
        .BaselineRotation = settings.EnsureSettingInt(group + "BASELINEROTATION"),
        .FillText = settings.EnsureSettingInt(group + "FILLTEXT"),
    };
    ApplyAsciiSettings(input);
}

void ApplyAsciiSettings(InputValues& input)
{
    const AsciiValues& ascii = input.Ascii;
    records::LABEL_INFO& sheet = input.AsciiConversionParameters;
    sheet.Font.FaceName = platform::CutUtf8(ascii.FontName, FaceNameLength);
    sheet.Size = ascii.FontSize * 10;
    sheet.CharacterAngle = ascii.BaselineRotation * 10;
    sheet.TextAngle = ascii.CharacterRotation * 10;
    sheet.CharacterSpacing = ascii.CharacterSpacing / 10.0;
    sheet.LineSpacing = ascii.LineSpacing / 10.0;
    sheet.Outline = ascii.FillText != 0;
}

void LoadPlotResolutions(Settings& settings, InputValues& input)
{
    ListResolutions(TreeLoader(settings), input);
}

void SavePlotResolutions(Settings& settings, InputValues input)
{
    ListResolutions(TreeSaver(settings), input);
}

void LoadViewerSettings(Settings& settings, ViewerValues& viewer)
{
    ListViewer(TreeLoader(settings), viewer);
}

void SaveViewerSettings(Settings& settings, ViewerValues viewer)
{
    ListViewer(TreeSaver(settings), viewer);
}

void LoadScanSettings(Settings& settings, ScanDefaults& scan)
{
    ListScan(TreeLoader(settings), scan);
}

void SaveScanSettings(Settings& settings, ScanDefaults scan)
{
    ListScan(TreeSaver(settings), scan);
}

} // namespace shopfloor
