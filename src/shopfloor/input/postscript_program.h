// The program that rasterises PostScript and PDF files, and how it is called.
#pragma once

#include "platform/process.h"
#include "shopfloor/input/conversion_context.h"

namespace shopfloor {

inline constexpr const char* PostScriptErrorFile = "JOB.ERR";

class PostScriptProgram {
public:
    enum class Kind {
        Ghostscript,
        PostScript3,
        Interpreter, ///< The maker's own, known by its name whatever the settings call it.
        Other,       ///< It is told no folder, and must write into the dump folder.
    };

    /// The one that the settings choose. When it is not set up, the operator is asked whether to
    /// look for it, or told.
    [[nodiscard]] static std::optional<PostScriptProgram> Choose(ConversionContext& context);
    /// Whether `Choose` has a program without asking.
    [[nodiscard]] static bool IsConfigured(const Settings& settings);

    [[nodiscard]] Kind GetKind() const { return kind_; }
    /// Whether the pages come out at the drawing's scale, not at full size.
    [[nodiscard]] bool AppliesScale(const records::StoredImage& drawing) const;
    /// `input` and `folder` are native and absolute.
    [[nodiscard]] platform::Command CommandFor(const records::StoredImage& drawing,
                                               const std::string& input,
                                               const std::string& folder) const;

private:
    PostScriptProgram(Kind kind, std::string setting, int resolution)
        : kind_(kind), setting_(std::move(setting)), resolution_(resolution)
    {}

    Kind kind_;
    std::string setting_;
    int resolution_;
};

} // namespace shopfloor
