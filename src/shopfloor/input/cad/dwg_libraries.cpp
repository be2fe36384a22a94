#include "shopfloor/input/cad/dwg_libraries.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "shopfloor/input/conversion_result.h"
#include "shopfloor/input/converted_files.h"
#include "uistrings/input.h"

#include <algorithm>
#include <cstdlib>

namespace shopfloor {
namespace {

/// The libraries start the programs of the CAD product by their bare names.
void AddCadProductToPath()
{
    const auto loader = platform::RegistryKey(platform::RegistryRoot::LocalMachine,
                                              R"(SOFTWARE\Tarnix\Database Loader\R15.0)")
                            .ReadString("MODULE");
    if (!loader)
        return;
    const char* path = std::getenv("PATH");
    std::vector<std::string> folders = platform::Tokens(path ? path : "", ":");
    const std::string folder = platform::FolderOf(platform::AbsolutePath(*loader));
    if (std::ranges::count(folders, folder) > 0)
        return;
    folders.push_back(folder);
    setenv("PATH", platform::Join(folders, ":").c_str(), 1);
}

} // namespace

bool DwgLibraries::LoadDwgConverterLibrary()
{
    AddCadProductToPath();
    if (!processing_)
        processing_ = DwgProcessingLibrary::Bind(context_, flags_);
    if (!conversion_)
        conversion_ = DwgConversionLibrary::Bind(context_, flags_);
    return processing_ || conversion_;
}

void DwgLibraries::ResetFlags(bool sameRun)
{
    flags_ = {.skipAll = sameRun ? flags_.skipAll : std::uint8_t{0}};
    if (!sameRun && context_.hooks.startCadRun)
        context_.hooks.startCadRun();
}

void DwgLibraries::ConvertToOutput(records::TarnixPlotSettings& settings, records::Image& drawing)
{
    try {
        if (processing_) {
            const StepWatch watch(context_, {ConversionKind::Dwg, drawing.FileName});
            processing_->Convert(drawing, settings.OutputPath);
        } else {
            conversion_->Convert(drawing, settings);
        }
        if (flags_.failed && !context_.cancelled)
            TellCannotProcess(drawing.FileName, "The CAD converter could not plot it.");
    } catch (...) {
        flags_.failed = true;
        platform::Tell(msg::ConverterFailed(drawing.FileName, platform::CurrentFailure().text));
    }
}

int DwgLibraries::RunDwgConversion(records::TarnixPlotSettings& settings, records::Image& drawing)
{
    // The settings belong to the decoder, which ends when the drawing changes its file.
    const records::Attachment keptAlive = drawing.DecoderState;

    if (!settings.Converted) {
        if (!LoadDwgConverterLibrary()) {
            platform::Tell(msg::NoDwgConverter, platform::Icon::Information);
            return ConversionStopped;
        }
        if (settings.OutputPath.empty())
            settings.OutputPath = MakeConvertedFileName(drawing, context_.values).value_or("");
        if (settings.OutputPath.empty())
            return NoOutputName;
        ConvertToOutput(settings, drawing);
    }

    settings.Converted =
        !flags_.failed && context_.AdoptConvertedFile(drawing, settings.OutputPath);
    if (settings.Converted)
        return Converted;
    ReleaseConvertedFileName(settings.OutputPath, context_.values);
    return ConversionStopped;
}

} // namespace shopfloor
