#include "shopfloor/input/converted_files.h"

#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "plugins/converter/converter.h"
#include "shopfloor/input/conversion_result.h"
#include "uistrings/input.h"

namespace shopfloor {
namespace {

using platform::OpenMode;

constexpr int LastCounter = 99;

std::string CreateOutputFile(const std::string& folder, const std::string& name, OpenMode mode)
{
    std::string path = platform::AbsolutePath(platform::JoinPath(folder, name));
    if (path.size() >= plugins::ConverterPathSize)
        throw platform::Error(fmt::format("The name {} is too long.", path));
    platform::File(path, mode).Close();
    return path;
}

std::string ReserveNewName(const std::string& folder, const std::string& name)
{
    const std::string base = name.substr(0, name.find('.', 1));
    for (int counter = 0;; ++counter) {
        try {
            return CreateOutputFile(folder,
                                    counter == 0 ? name : fmt::format("{}.V{}", base, counter),
                                    OpenMode::CreateNew);
        } catch (const platform::Error&) {
            if (counter == LastCounter)
                throw;
        }
    }
}

} // namespace

std::optional<std::string> MakeConvertedFileName(const records::Image& drawing,
                                                 const WorkingValues& values,
                                                 const std::string& folder)
{
    const std::string source = platform::AbsolutePath(drawing.FileName);
    const std::string name = platform::WithExtension(platform::FileNameOf(source), ".JUV");
    const std::string home = folder.empty() ? platform::FolderOf(source) : folder;
    try {
        // A plot file may itself be called ".JUV", and must not be written over.
        if (values.General.PreprocessMode &&
            !platform::SamePath(platform::JoinPath(home, name), source))
            return CreateOutputFile(home, name, OpenMode::OpenAlways);
        return ReserveNewName(values.Folders.Converted, name);
    } catch (const platform::Error& failure) {
        platform::Tell(msg::NoConvertedFileName(drawing.FileName, failure.what()),
                       platform::Icon::Information);
        return std::nullopt;
    }
}

void ReleaseConvertedFileName(std::string& path, const WorkingValues& values)
{
    // In pre-process mode the file may be an earlier conversion that some job still prints from.
    const auto file = platform::GetFileInfo(path);
    if (file && (file->size == 0 || !values.General.PreprocessMode))
        platform::RemoveFile(path);
    path.clear();
}

int ConvertToVectorCode(ConversionContext& context, ConversionKind kind, ConverterOptions& options,
                        records::Image& drawing, const VectorConversion& convert)
{
    // The options belong to the decoder, which ends when the drawing changes its file.
    const records::Attachment keptAlive = drawing.DecoderState;

    // Only a copy of a converted drawing still has the old file.
    if (options.Processed)
        return context.AdoptConvertedFile(drawing, options.OutputPath) ? Converted
                                                                       : NothingConverted;

    if (options.OutputPath.empty())
        options.OutputPath = MakeConvertedFileName(drawing, context.values).value_or("");
    if (options.OutputPath.empty())
        return NoOutputName;

    int code = Converted;
    {
        StepWatch watch(context, {kind, drawing.FileName});
        code = convert(watch, platform::AbsolutePath(drawing.FileName), options.OutputPath);
    }
    if (context.cancelled)
        code = ConversionStopped;
    if (code == Converted && !context.AdoptConvertedFile(drawing, options.OutputPath))
        code = NothingConverted;

    options.Processed = code == Converted;
    if (!options.Processed)
        ReleaseConvertedFileName(options.OutputPath, context.values);
    return code;
}

} // namespace shopfloor
