#include "shopfloor/input/plot_engines.h"

#include "graphics/drawing/placement.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shopfloor/input/conversion_result.h"
#include "shopfloor/input/converted_files.h"
#include "shopfloor/input/fresh_files.h"
#include "shopfloor/input/plot_converters.h"

#include <algorithm>
#include <cstdlib>

namespace shopfloor {
namespace {

using platform::FileNameOf;
using platform::FolderOf;
using platform::WithExtension;

enum CgmCode { CgmParNotOpened = 1, CgmBadPath, CgmNoParFile, CgmNoFolder, CgmNotStarted };
enum DgnCode { DgnNoFolder = 3, DgnNotStarted, DgnNoEngineFolder };

constexpr const char* DgnEngine = R"(zdfi_ms\msengine.exe)";
constexpr std::array LeftoverExtensions = {".bsi", ".log", ".tgt"};

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

int Fail(int code, const char* text)
{
    platform::Show({.message = text, .caption = fmt::format("Error Code {}", code)});
    return code;
}

/// Deletes what an engine leaves beside its parameter file, but nothing that was there before.
void DeleteConverterLeftovers(const std::string& parFile, const FreshFiles& folder)
{
    for (const char* extension : LeftoverExtensions) {
        const std::string name = WithExtension(FileNameOf(parFile), extension);
        const auto path = folder.ExistedBefore(name) ? std::nullopt : folder.Find(name);
        if (path)
            platform::RemoveFile(*path);
    }
}

/// Runs the engine in the folder of `parFile`, and converts the ZMF file of that name which it
/// writes to `zmfFolder`.
int PlotAndConvert(StepWatch& watch, platform::Command engine, int notStarted,
                   const std::string& parFile, const std::string& zmfFolder,
                   const std::string& output)
{
    engine.workingFolder = FolderOf(parFile);
    const FreshFiles beside(engine.workingFolder);
    const FreshFiles results(zmfFolder);
    const ProgramEnd end = RunExternalConverter(engine, watch);
    DeleteConverterLeftovers(parFile, beside);
    if (end != ProgramEnd::Ended)
        return end == ProgramEnd::NotStarted ? notStarted : int{ConversionStopped};

    const std::string name = WithExtension(FileNameOf(parFile), ".ZMF");
    if (const auto zmf = results.Find(name))
        return ConvertZmfFile(*zmf, output);
    TellCannotProcess(platform::JoinPath(zmfFolder, name), "The plot engine has not written it.");
    return ConversionStopped;
}

/// A file of ours among the customer's, which goes with this object.
class GuestFile {
public:
    /// Throws when the name is taken.
    GuestFile(std::string path, std::string_view content) : path_(std::move(path))
    {
        platform::AtomicFileWriter writer(path_);
        writer.Write(content);
        writer.CommitNew();
    }
    GuestFile(const GuestFile&) = delete;
    GuestFile& operator=(const GuestFile&) = delete;
    ~GuestFile() { platform::RemoveFile(path_); }

private:
    std::string path_;
};

/// The CGM file's own name, unless the engine would then write over a file of the customer's.
std::string FreeParFileName(const std::string& cgmFile)
{
    for (int attempt = 0;; ++attempt) {
        const std::string path =
            WithExtension(cgmFile, attempt == 0 ? ".par" : fmt::format("_{}.par", attempt));
        const auto isTaken = [&](const char* extension) {
            return platform::GetFileInfo(WithExtension(path, extension)).has_value();
        };
        if (!isTaken(".par") && std::ranges::none_of(LeftoverExtensions, isTaken))
            return path;
    }
}

int ConvertCgmFile(StepWatch& watch, const std::string& input, const std::string& output,
                   const records::Image& drawing)
{
    // A line break in the name would add parameters of the customer's choosing.
    if (platform::WithoutControlCharacters(input) != input)
        return Fail(CgmBadPath, "corrupted pathname");
    if (!platform::FolderExists(FolderOf(input)))
        return Fail(CgmNoFolder, "Could not find or access directory");

    const auto inches = [](int dots) {
        return static_cast<double>(dots) / graphics::DefaultResolution;
    };
    const std::string parFile = FreeParFileName(input);
    std::optional<GuestFile> parameters;
    try {
        parameters.emplace(
            parFile, fmt::format("metafile={}\nplotter=plotter\nvdc_viewport=(0,0,{:.3f},{:.3f})",
                                 input, inches(drawing.PaperWidth), inches(drawing.PaperHeight)));
    } catch (const platform::Error&) {
        platform::LogCurrentFailure();
        Fail(CgmParNotOpened, "Could not open file");
        return Fail(CgmNoParFile, "Could not create PAR file");
    }

    const std::string engine =
        platform::JoinPath(Environment("ZPSPRG").value_or(R"(C:\YZO\PRG\)"), "zcgmio");
    return PlotAndConvert(watch, {engine, {parFile}}, CgmNotStarted, parFile,
                          Environment("ZPSWRK").value_or(R"(C:\YZO\WRK\)"), output);
}

/// The name under which the engine expects the parameters: that of the file which the companion
/// batch file copies. The customer wrote that line, so only a plain name counts.
std::optional<std::string> FindParCopyTarget(const std::string& parFile)
{
    constexpr std::string_view Copy = "\ncopy ";
    const std::string batchFile = WithExtension(parFile, ".BAT");
    const std::string text = platform::CanReadFile(batchFile) && platform::FileExists(batchFile)
                                 ? platform::ReadTextFile(batchFile)
                                 : "";
    const std::size_t line = platform::FindNoCase(text, Copy);
    if (line == std::string::npos)
        return std::nullopt;

    const std::size_t start = line + Copy.size();
    const std::string word =
        text.substr(start, text.find_first_of(platform::WhiteSpace, start) - start);
    if (word.empty() || word.starts_with('.') || word.find_first_of(R"(/\:)") != std::string::npos)
        return std::nullopt;
    return platform::SafeJoin(FolderOf(parFile), WithExtension(word, ".PAR"));
}

int ConvertDgnParFile(StepWatch& watch, const std::string& input, const std::string& output)
{
    const auto engineFolder = Environment("ZPSPRG");
    if (!engineFolder) {
        TellCannotProcess(DgnEngine, "ZPSPRG does not name the folder of this program.");
        return DgnNoEngineFolder;
    }

    const std::string parFile = FindParCopyTarget(input).value_or(input);
    std::optional<GuestFile> copy;
    try {
        const std::string parameters = platform::ReadTextFile(input);
        if (!platform::FileExists(parFile) || platform::ReadTextFile(parFile) != parameters)
            copy.emplace(parFile, parameters);
    } catch (const platform::Error&) {
        platform::LogCurrentFailure();
        return Fail(DgnNoFolder, "could not find or access directory");
    }

    const platform::Command engine = {platform::JoinPath(*engineFolder, DgnEngine),
                                      {"-wuzdfi", "-i" + FileNameOf(parFile)}};
    return PlotAndConvert(watch, engine, DgnNotStarted, parFile, FolderOf(parFile), output);
}

} // namespace

int RunCgmConverter(ConversionContext& context, ConverterOptions& options, records::Image& drawing)
{
    const auto convert = [&](StepWatch& watch, const std::string& input,
                             const std::string& output) {
        return ConvertCgmFile(watch, input, output, drawing);
    };
    return ConvertToVectorCode(context, ConversionKind::PlotEngine, options, drawing, convert);
}

int RunParConverter(ConversionContext& context, ConverterOptions& options, records::Image& drawing)
{
    return ConvertToVectorCode(context, ConversionKind::PlotEngine, options, drawing,
                               ConvertDgnParFile);
}

} // namespace shopfloor
