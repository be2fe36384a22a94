#include "shopfloor/input/processing_keys.h"

#include "prefhost/key_icons.h"
#include "shopfloor/settings/settings.h"
#include "uistrings/input.h"
#include "uistrings/platform_ui.h"
#include "uistrings/settings_keys.h"

namespace shopfloor {
namespace {

using records::FileFormat;

constexpr const char* SectionDefinition = "KEY | <EMPTY> | VIEW_ALWAYS";

std::string SectionOf(FileFormat format)
{
    return fmt::format("FILE_PROCESSING/{}", records::SettingsWord(format));
}

} // namespace

std::string ProcessingKey(FileFormat format, std::string_view name)
{
    return fmt::format("{}/{}", SectionOf(format), name);
}

void RegisterPassThroughKeys(Settings& settings)
{
    using enum FileFormat;
    using namespace prefhost;
    static constexpr std::pair<FileFormat, KeyIcon> Types[] = {
        {Unknown, IconFileUnknown}, {PostScript, IconFilePostscript},
        {CalComp, IconFileCalcomp}, {Hpgl2, IconFilePlot},
        {Hpgl, IconFilePlot},       {Cals, IconFileRaster},
        {Dxf, IconFileCad},         {TiffIntel, IconFileRaster},
        {Cgm, IconFileVector},      {Dgn, IconFileCad},
        {Text, IconFileText},       {DwgR14, IconFileCad},
        {Pdf, IconFilePdf},         {Dwg2000, IconFileCad},
        {Dwf, IconFileCad},         {Dwg2004, IconFileCad},
    };

    // The other types have their sections for their converters and pre-processors.
    settings.SetValues(SectionOf(Cals),
                       {SectionDefinition, IconFileRaster, msg::ChoiceCals, msg::FormatCalsHelp});
    for (const auto& [format, icon] : Types) {
        const std::string key = ProcessingKey(format, "PASS_THROUGH");
        settings.SetValues(key,
                           {"BOOL | <EMPTY> | VIEW_ALWAYS | ", icon, msg::SettingPassThrough,
                            msg::SettingPassThroughHelp},
                           FlagText(settings.GetSettingBool(key)));
    }
}

RzmPreprocessing RegisterRZMPreprocessSettings(Settings& settings)
{
    constexpr auto Icon = prefhost::IconFileLayered;
    settings.SetValues(SectionOf(FileFormat::Rzm),
                       {SectionDefinition, Icon, msg::FormatRzm, msg::SettingRzmPreprocessHelp});
    const std::string enabled = settings.GetValues(ProcessingKey(FileFormat::Rzm, "RZM_PREPROCESS"),
                                                   {"CHECK | <EMPTY> | VIEW_ALWAYS | FALSE", Icon,
                                                    msg::FormatRzm, msg::SettingRzmPreprocessHelp});
    const std::string folder =
        settings.GetValues(ProcessingKey(FileFormat::Rzm, "RZM_PREPROCESS_DIRECTORY"),
                           {"STRING | <EMPTY> | VIEW_ALWAYS | ", Icon, msg::ChooseFile});
    return {enabled == FlagText(true), folder};
}

} // namespace shopfloor
