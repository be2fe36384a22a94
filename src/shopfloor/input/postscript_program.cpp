#include "shopfloor/input/postscript_program.h"

#include "graphics/drawing/placement.h"
#include "platform/paths.h"
#include "platform/station.h"
#include "platform/text.h"
#include "shopfloor/input/processing_keys.h"
#include "shopfloor/settings/key_registration.h"
#include "shopfloor/settings/migration.h"
#include "uistrings/common.h"
#include "uistrings/input.h"

#include <cmath>

namespace shopfloor {
namespace {

using Kind = PostScriptProgram::Kind;

constexpr const char* Language = "PostScript";
constexpr std::string_view ScaleMark = "%s";
constexpr int FallbackResolution = 600;

enum SoftwareType { GhostscriptType = 1, OtherType = 2 };

std::string Key(std::string_view name)
{
    return ProcessingKey(records::FileFormat::PostScript, name);
}

/// A program that can be looked for.
struct KnownProgram {
    const RegisteredKey& key;
    uistrings::Text<1> question;
    const char* helpPage;
    std::optional<std::string> (*find)();
};

std::optional<std::string> FindPostScript3Program()
{
    const auto folder = FindPostScript3Converter();
    return folder ? std::optional(platform::JoinPath(*folder, R"(bin\wuq_ps3c.exe)"))
                  : std::nullopt;
}

/// None when the operator does not want it looked for; empty when it is not there.
std::optional<std::string> SettingOf(const KnownProgram& program, ConversionContext& context)
{
    std::string setting = context.settings.GetSettingString(program.key.path);
    if (!setting.empty())
        return setting;
    if (platform::Ask(program.question(Language), platform::Buttons::YesNo) !=
        platform::Answer::Yes)
        return std::nullopt;

    if (context.hooks.showHelpPage && !platform::IsUnattended())
        context.hooks.showHelpPage(platform::JoinPath(platform::ProgramFolder(), program.helpPage),
                                   msg::SettingPostScriptSoftware().text);
    setting = program.find().value_or("");
    context.settings.SetValues(program.key.path, program.key.definition, setting);
    return setting;
}

/// The path may hold blanks; the options begin at the first " -".
platform::Command SplitSetting(std::string_view setting)
{
    const std::size_t options = std::min(setting.find(" -"), setting.size());
    return {std::string(platform::Trim(setting.substr(0, options), " \t\"")),
            platform::SplitCommandLine(setting.substr(options))};
}

double Inches(int dots, int resolution)
{
    return static_cast<double>(dots) / (resolution > 0 ? resolution : graphics::DefaultResolution);
}

/// Bears the number of a file that cannot be opened, but says what to do.
platform::Message NoProgramSet()
{
    return {msg::CannotOpenFile(Language).number,
            "No program is set for converting PostScript files. Choose one in the settings."};
}

} // namespace

std::optional<PostScriptProgram> PostScriptProgram::Choose(ConversionContext& context)
{
    const Settings& settings = context.settings;
    const auto resolution = [&](std::string_view name) {
        return settings.FindInt(Key(name)).value_or(FallbackResolution);
    };
    const auto choose = [](Kind kind, const std::optional<std::string>& setting,
                           int dotsPerInch) -> std::optional<PostScriptProgram> {
        if (setting && setting->empty())
            platform::Tell(NoProgramSet());
        if (!setting || setting->empty())
            return std::nullopt;
        const bool isInterpreter = platform::FindNoCase(*setting, "WUQ_PSI") != std::string::npos;
        return PostScriptProgram(isInterpreter ? Kind::Interpreter : kind, *setting, dotsPerInch);
    };

    switch (settings.GetSettingInt(Key("SOFTWARE_TYPE"))) {
    case GhostscriptType:
        return choose(Kind::Ghostscript,
                      SettingOf({GhostscriptKey, msg::AskToFindGhostscript, "ghostscript.html",
                                 FindGhostscriptProgram},
                                context),
                      resolution("GHOSTSCRIPT_RESOLUTION"));
    case OtherType: return choose(Kind::Other, settings.GetSettingString(Key("SOFTWARE_OTHER")), 0);
    default:
        return choose(Kind::PostScript3,
                      SettingOf({PostScript3ConverterKey, msg::AskToFindPostScript3, "WuqPS3.html",
                                 FindPostScript3Program},
                                context),
                      resolution("WUQ_POSTSCRIPT3_CONVERTER_RESOLUTION"));
    }
}

bool PostScriptProgram::IsConfigured(const Settings& settings)
{
    const auto isSet = [&](const std::string& key) {
        return !settings.GetSettingString(key).empty();
    };
    switch (settings.GetSettingInt(Key("SOFTWARE_TYPE"))) {
    case GhostscriptType: return isSet(GhostscriptKey.path);
    case OtherType: return isSet(Key("SOFTWARE_OTHER"));
    default: return isSet(PostScript3ConverterKey.path);
    }
}

bool PostScriptProgram::AppliesScale(const records::StoredImage& drawing) const
{
    return kind_ == Kind::PostScript3 && setting_.find(ScaleMark) != std::string::npos &&
           drawing.HasFixedScale() && drawing.Scale != 1.0;
}

platform::Command PostScriptProgram::CommandFor(const records::StoredImage& drawing,
                                                const std::string& input,
                                                const std::string& folder) const
{
    const std::string scale =
        AppliesScale(drawing) ? fmt::format(" -A{} ", std::lround(drawing.Scale * 100)) : "";
    platform::Command command = SplitSetting(
        kind_ == Kind::PostScript3 ? platform::ReplaceAll(setting_, ScaleMark, scale) : setting_);
    const auto add = [&](std::initializer_list<std::string> words) {
        command.arguments.insert(command.arguments.end(), words);
    };

    switch (kind_) {
    case Kind::Ghostscript:
        // An encapsulated file asks for no page, and would be cut to the default one.
        add({"-q", "-dSAFER", "-dEPSCrop", "-sDEVICE=tiffg4", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT",
             fmt::format("-r{0}x{0}", resolution_),
             fmt::format("-sOutputFile={}/%06d.tif", platform::ReplaceAll(folder, "%", "%%"))});
        break;
    case Kind::PostScript3: add({"-r", std::to_string(resolution_), "-o", folder}); break;
    case Kind::Interpreter:
        if (!drawing.HasFixedScale())
            add({"-s", fmt::format("{:f},{:f}", Inches(drawing.PaperWidth, drawing.PaperHorzDPI),
                                   Inches(drawing.PaperHeight, drawing.PaperVertDPI))});
        add({"-G", "-e", PostScriptErrorFile, "-o", folder});
        command.workingFolder = folder;
        break;
    case Kind::Other: break;
    }
    add({input});
    return command;
}

} // namespace shopfloor
