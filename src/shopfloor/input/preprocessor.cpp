#include "shopfloor/input/preprocessor.h"

#include "platform/error.h"
#include "platform/paths.h"

#include "shopfloor/input/fresh_files.h"
#include "shopfloor/input/further_pages.h"
#include "shopfloor/input/processing_keys.h"
#include "shopfloor/input/step_watch.h"
#include "shopfloor/settings/key_registration.h"

#include <algorithm>

namespace shopfloor {
namespace {

using records::FileFormat;
using records::Image;

/// The key `name` of the format's pre-processor; empty for a format that has none.
std::string PreprocessorSetting(const Settings& settings, FileFormat format, std::string_view name)
{
    using enum FileFormat;
    if (format == Zip)
        return settings.GetSettingString(fmt::format("FILE_PROCESSING/ZIP/{}", name));
    static constexpr FileFormat Others[] = {None, Unknown, PostScript, Pdf, CalComp, Cgm, Dgn, Dwf};
    const bool hasOne =
        IsHpgl(format) || IsCad(format) || IsTiff(format) || std::ranges::count(Others, format) > 0;
    return hasOne ? settings.GetSettingString(ProcessingKey(format, name)) : std::string();
}

struct Placeholders {
    std::string file;   ///< %f
    std::string folder; ///< %d
    std::string tail;   ///< %t: with %d before it, the file's name in that folder.
};

/// In one pass, so that a placeholder in a file's name stays what it is.
std::string Expand(std::string_view word, const Placeholders& with)
{
    std::string expanded;
    while (!word.empty()) {
        const std::string* value = word.starts_with("%f")   ? &with.file
                                   : word.starts_with("%d") ? &with.folder
                                   : word.starts_with("%t") ? &with.tail
                                                            : nullptr;
        expanded += value ? std::string_view(*value) : word.substr(0, 1);
        word.remove_prefix(value ? 2 : 1);
    }
    return expanded;
}

platform::Command CommandFor(const std::vector<std::string>& words, const std::string& file,
                             const std::string& folder, bool folderEndsInSeparator)
{
    Placeholders with = {platform::AbsolutePath(file), folder, platform::FileNameOf(file)};
    if (folderEndsInSeparator)
        with.folder += '/';
    else
        with.tail.insert(0, "/");

    platform::Command command = {words.front()};
    for (const std::string& word : std::span(words).subspan(1))
        command.arguments.push_back(Expand(word, with));
    return command;
}

/// The files that the program writes; the operator has been told when there are none.
std::vector<std::string> RunInto(ConversionContext& context, const platform::Command& command,
                                 const ConversionStep& step)
{
    const FreshFiles fresh(step.outputFolder);
    std::vector<std::string> written;
    std::string reason =
        fmt::format("Its pre-processor has written nothing to {}.", step.outputFolder);
    try {
        if (RanToItsEnd(StepWatch(context, step).Run(command))) {
            for (const platform::FileInfo& file : fresh.List()) {
                if (file.size > 0)
                    written.push_back(file.path);
            }
        } else {
            reason = "Its pre-processor broke down.";
        }
    } catch (const platform::Error& failure) {
        reason = fmt::format("Its pre-processor for {} cannot be run. {}", step.outputFolder,
                             failure.what());
    }
    if (context.cancelled)
        throw platform::Cancelled();
    if (written.empty())
        TellCannotProcess(step.path, reason);
    return written;
}

void TakeOver(const ConversionContext& context, Image& drawing, std::span<const std::string> files)
{
    FurtherPages further(drawing);
    if (!further.Add(files.subspan(1)))
        throw platform::Error(fmt::format("{} is left as it was.", drawing.FileName));
    for (Image* page : further.Pages()) {
        CopyPaperSize(drawing, *page);
        page->Scale = drawing.Scale;
        page->Preprocessed = true;
    }
    further.Keep();
    context.SwitchFile(drawing, files.front());
}

} // namespace

bool RunFilePreprocessor(ConversionContext& context, Image& drawing)
{
    if (drawing.Preprocessed || drawing.IsInMemory())
        return false;
    const auto words = platform::SplitCommandLine(
        PreprocessorSetting(context.settings, drawing.FileFormat, "PREPROCESSORDIR"));
    if (words.empty())
        return false;
    std::string dump =
        PreprocessorSetting(context.settings, drawing.FileFormat, "PREPROCESSORDUMP");
    if (dump.empty())
        dump = context.settings.GetSettingString(ConvertedFolderKey);
    if (dump.empty())
        return false;

    const std::string folder = ProvideDumpFolder(dump).value_or(platform::AbsolutePath(dump));
    const auto command =
        CommandFor(words, drawing.FileName, folder, platform::IsSeparator(dump.back()));
    const auto written =
        RunInto(context, command, {ConversionKind::Preprocessor, drawing.FileName, folder});
    if (!written.empty())
        TakeOver(context, drawing, written);
    drawing.Preprocessed = true;
    return true;
}

} // namespace shopfloor
