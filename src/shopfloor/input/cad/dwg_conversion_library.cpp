#include "shopfloor/input/cad/dwg_conversion_library.h"

#include "graphics/drawing/placement.h"
#include "platform/error.h"
#include "shopfloor/input/cad/file_search.h"

#include <algorithm>

namespace shopfloor {
namespace {

using platform::Guarded;
using records::Image;
using records::TarnixPlotSettings;

constexpr const char* EntryPoints[] = {
    "InitDWGtoJUV",      "FreeDWGtoJUV",    "DWGtoJUV",          "SetFontSearchPath",
    "SetXRefSearchPath", "SetDefaultFont",  "SetCreateProgress", "SetDestroyProgress",
    "SetDWGProgress",    "SetFindDWGFile",  "SetTarnixDialog",   "SetRotateDrawing",
    "SetFixExtents",     "SetFillTrnxPage", "GetTarnixInfo",     "GetDWGPreview",
};

enum SheetEnd { SheetAccepted = 1, SheetCancelled = 2 };

template <class Argument>
void Set(const platform::Module& module, const char* entry, Argument argument)
{
    module.Find<void(Argument)>(entry)(argument);
}

} // namespace

/// A call into the library, during which it may call back. Its callbacks carry no context, so they
/// go to the innermost call of their thread.
class DwgConversionLibrary::Call {
public:
    enum class Manner { MayAsk, Quiet };

    Call(DwgConversionLibrary& library, std::string drawingPath, Manner manner)
        : context_(library.context_),
          flags_(library.flags_),
          drawingPath_(std::move(drawingPath)),
          quiet_(manner == Manner::Quiet),
          outer_(std::exchange(current_, this))
    {}
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call() { current_ = outer_; }

    static int CreateProgress()
    {
        return current_ && Guarded(false, [] { return current_->StartWatch(); });
    }

    static void DestroyProgress()
    {
        if (current_)
            current_->watch_.reset();
    }

    static void Progress(int percent)
    {
        if (current_ && current_->watch_ && StepWatch::Callback(percent) != 0)
            current_->flags_.failed = true;
    }

    static int FindFile(const char* name, char* result, const char* folders)
    {
        if (!current_ || !name || !result)
            return dwg::NotFound;
        return Guarded(dwg::NotFound, [&] {
            return current_->Find(name, {result, dwg::PathSize}, folders ? folders : "");
        });
    }

    static int SettingsSheet(Image* drawing, TarnixPlotSettings* settings)
    {
        if (!current_ || !current_->context_.hooks.runCadSheet || platform::IsUnattended())
            return SheetAccepted;
        const int end = Guarded(int{SheetCancelled}, [&] {
            return current_->context_.hooks.runCadSheet(*drawing, *settings);
        });
        if (end == SheetCancelled)
            current_->GiveUp();
        return end;
    }

private:
    bool StartWatch()
    {
        watch_.emplace(context_, ConversionStep{ConversionKind::Dwg, drawingPath_});
        return true;
    }

    void GiveUp()
    {
        flags_.failed = true;
        context_.cancelled = true;
    }

    bool MayAsk() const
    {
        return context_.hooks.askForCadFile && !quiet_ && !flags_.quiet && !flags_.skipAll &&
               !flags_.failed && !platform::IsUnattended();
    }

    dwg::FindResult Find(std::string name, std::span<char> result, std::string_view folders)
    {
        for (;;) {
            const auto path = FindReferencedFile(name, drawingPath_, folders);
            if (path && path->size() < result.size()) {
                result[path->copy(result.data(), path->size())] = '\0';
                return dwg::Found;
            }
            const platform::Answer answer =
                MayAsk() ? context_.hooks.askForCadFile(name) : platform::Answer::Ignore;
            if (answer == platform::Answer::Cancel) {
                GiveUp();
                return dwg::GiveUp;
            }
            if (answer != platform::Answer::Ok)
                return dwg::NotFound;
        }
    }

    static inline thread_local Call* current_ = nullptr;

    ConversionContext& context_;
    dwg::Flags& flags_;
    std::string drawingPath_;
    bool quiet_;
    Call* outer_;
    std::optional<StepWatch> watch_;
};

std::unique_ptr<DwgConversionLibrary> DwgConversionLibrary::Bind(ConversionContext& context,
                                                                 dwg::Flags& flags)
{
    const auto module = LoadConverterLibrary("DWGtoJUV.dll");
    const auto version = module ? module->Find<double()>("GetVersionNumber") : nullptr;
    if (!version || version() != dwg::ConverterVersion ||
        !std::ranges::all_of(EntryPoints,
                             [&](const char* entry) { return module->Symbol(entry) != nullptr; }) ||
        module->Find<int()>("InitDWGtoJUV")() == 0)
        return nullptr;

    std::unique_ptr<DwgConversionLibrary> library(
        new DwgConversionLibrary(*module, context, flags));
    library->RegisterCallbacks();
    library->PassFolders();
    return library;
}

DwgConversionLibrary::~DwgConversionLibrary()
{
    module_.Find<void()>("FreeDWGtoJUV")();
}

void DwgConversionLibrary::RegisterCallbacks() const
{
    Set<dwg::CreateProgress*>(module_, "SetCreateProgress", Call::CreateProgress);
    Set<dwg::DestroyProgress*>(module_, "SetDestroyProgress", Call::DestroyProgress);
    Set<dwg::Progress*>(module_, "SetDWGProgress", Call::Progress);
    Set<dwg::FindFile*>(module_, "SetFindDWGFile", Call::FindFile);
    Set<dwg::SettingsSheet*>(module_, "SetTarnixDialog", Call::SettingsSheet);
    Set<dwg::RotateDrawing*>(module_, "SetRotateDrawing", [](Image* drawing) -> int {
        return graphics::AutoRotateImage(*drawing);
    });
    Set<dwg::FixExtents*>(module_, "SetFixExtents", [](Image* drawing, int resize) {
        graphics::FixExtents(*drawing, resize != 0);
    });
    Set<dwg::FillPage*>(module_, "SetFillTrnxPage",
                        [](dwg::InfoPage* page, int code, const char* text) {
                            Guarded([&] { page->Fill(code, text); });
                        });
}

void DwgConversionLibrary::PassFolders()
{
    PassFolders(context_.values.Cad.Plot);
}

void DwgConversionLibrary::PassFolders(const TarnixPlotSettings& folders)
{
    const Call call(*this, "", Call::Manner::Quiet);
    Set(module_, "SetFontSearchPath", folders.SHXPath.c_str());
    Set(module_, "SetXRefSearchPath", folders.XREFPath.c_str());
    Set(module_, "SetDefaultFont", folders.FontName.c_str());
}

void DwgConversionLibrary::ReadInfo(const std::string& path, const TarnixPlotSettings& folders,
                                    dwg::InfoPage& page, bool withLists)
{
    PassFolders(folders);
    const auto quiet = std::exchange(flags_.quiet, std::uint8_t{1});
    const Call call(*this, path, Call::Manner::Quiet);
    module_.Find<dwg::GetTarnixInfo>("GetTarnixInfo")(path.c_str(), &page, withLists ? 1 : 0);
    flags_.quiet = quiet;
}

bool DwgConversionLibrary::DrawPreview(const std::string& path, std::span<std::uint32_t> pixels,
                                       int width, int height)
{
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height)
        return false;
    const Call call(*this, path, Call::Manner::Quiet);
    return module_.Find<dwg::GetDWGPreview>("GetDWGPreview")(
               path.c_str(), pixels.data(), width, height,
               width * static_cast<int>(sizeof(std::uint32_t))) != 0;
}

void DwgConversionLibrary::Convert(Image& drawing, TarnixPlotSettings& settings)
{
    dwg::Context context = {
        .quiet = &flags_.quiet,
        .skipAll = &flags_.skipAll,
        .failed = &flags_.failed,
        .unattended = platform::IsUnattended(),
        .resolution = graphics::DefaultResolution,
        .oversizePercent = context_.values.Cad.TrnxOversized,
        .undersizePercent = context_.values.Cad.TrnxUndersized,
    };
    const Call call(*this, drawing.FileName, Call::Manner::MayAsk);
    module_.Find<dwg::DWGtoJUV>("DWGtoJUV")(&drawing, &settings, &context);
}

} // namespace shopfloor
