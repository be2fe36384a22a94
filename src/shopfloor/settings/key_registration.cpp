#include "shopfloor/settings/key_registration.h"

#include "platform/station.h"
#include "prefhost/key_icons.h"
#include "uistrings/shopfloor_settings.h"

namespace shopfloor {

namespace {

const std::string Processing = "FILE_PROCESSING/";
const std::string TextKey = "STRING | <EMPTY> | VIEW_ALWAYS | ";
const std::string FolderKey = "DIR | <EMPTY> | VIEW_ALWAYS | ";

void RegisterFormatSections(Settings& settings)
{
    static constexpr struct {
        const char* format;
        TextNumber name;
        TextNumber description;
    } Sections[] = {
        {"TARNIXR14", msg::FormatCadR14, msg::FormatCadR14Help},
        {"TARNIX_2000", msg::FormatCad2000, msg::FormatCad2000Help},
        {"TARNIX_2004", msg::FormatCad2004, msg::FormatCad2004Help},
        {"CGM", msg::FormatCgm, msg::FormatCgm},
        {"DGN", msg::FormatDgn, msg::FormatDgn},
        {"DWF", msg::FormatDwf, msg::FormatDwf},
        {"HPGL2", msg::FormatHpgl2, msg::FormatHpgl2},
        {"TIFF", msg::FormatTiff, msg::FormatTiff},
        {"PDF", msg::FormatPdf, msg::FormatPdf},
        {"UNKNOWN", msg::FormatOtherFiles, msg::FormatOtherFiles},
    };
    for (const auto& [format, name, description] : Sections)
        settings.SetValues(Processing + format,
                           {"KEY | <EMPTY> | VIEW_ALWAYS", 0, name, description});
}

void RegisterPreprocessors(Settings& settings)
{
    const KeyDefinition program = {TextKey, prefhost::IconConvert, msg::SettingPreprocessor,
                                   msg::SettingPreprocessorHelp};
    const KeyDefinition dump = {FolderKey + settings.GetSettingString(ConvertedFolderKey),
                                prefhost::IconConvert, msg::SettingPreprocessorOutput,
                                msg::SettingPreprocessorOutputHelp};
    for (const char* format :
         {"POSTSCRIPT", "TARNIX", "TARNIXR14", "TARNIX_2000", "TARNIX_2004", "CALCOMP", "CGM",
          "DGN", "DWF", "HPGL", "HPGL2", "TIFF", "PDF", "UNKNOWN"}) {
        settings.GetValues(Processing + format + "/PREPROCESSORDIR", program);
        settings.GetValues(Processing + format + "/PREPROCESSORDUMP", dump);
    }
}

} // namespace

void RegisterProgramKeys(Settings& settings)
{
    const std::string postScript = Processing + "POSTSCRIPT/";
    const RegisteredKey keys[] = {
        {WorkOrderFolderKey,
         {FolderKey + platform::ProgramFolder(), prefhost::IconWorkOrder,
          msg::SettingWorkOrderFolder, msg::SettingWorkOrderFolderHelp}},
        {postScript + "GHOSTSCRIPT_RESOLUTION",
         {"INT| <EMPTY>| VIEW_ALWAYS | 400| 1200| 200", prefhost::IconFilePostscript,
          msg::SettingGhostscriptResolution, msg::SettingGhostscriptResolutionHelp}},
        {postScript + "WUQ_POSTSCRIPT3_CONVERTER_RESOLUTION",
         {"INT| <EMPTY>| VIEW_ALWAYS | 400| 800| 50", prefhost::IconFilePostscript,
          msg::SettingPostScript3Resolution, msg::SettingPostScript3ResolutionHelp}},
        // Choice 1 is Ghostscript, the one converter that every station has.
        {postScript + "SOFTWARE_TYPE",
         {fmt::format("RADIO | <EMPTY> | VIEW_READONLY | 1 | {} | {} | {}",
                      msg::SoftwarePostScript3.number, msg::SoftwareGhostscript.number,
                      msg::SoftwareOther.number),
          prefhost::IconFilePostscript, msg::SettingPostScriptSoftware,
          msg::SettingPostScriptSoftwareHelp}},
        GhostscriptKey,
        PostScript3ConverterKey,
        {postScript + "SOFTWARE_OTHER",
         {TextKey, prefhost::IconConvert, msg::SettingOtherConverter,
          msg::SettingOtherConverterHelp}},
        {"VIEWER/MAXVIEWERPAPERWIDTH",
         {"INT | <EMPTY> | VIEW_ALWAYS | 0", prefhost::IconView, msg::SettingViewerPaperWidth,
          msg::SettingViewerPaperWidthHelp}},
        {"PRINT/SETTINGS/GENERAL/DEFAULTSET",
         {"FILE | <EMPTY> | VIEW_ALWAYS | ", prefhost::IconPen, msg::SettingPatternSet,
          msg::SettingPatternSetHelp}},
    };
    for (const auto& [path, definition] : keys)
        settings.GetValues(path, definition);
    RegisterFormatSections(settings);
    RegisterPreprocessors(settings);
}

} // namespace shopfloor
