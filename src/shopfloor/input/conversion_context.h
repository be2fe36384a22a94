// What all converters work with: the settings, the hooks, and the opening of drawings.
#pragma once

#include "graphics/drawing/drawing_file.h"
#include "platform/module.h"
#include "shopfloor/input/input_hooks.h"
#include "shopfloor/settings/configuration.h"

namespace shopfloor {

class ConversionContext {
public:
    explicit ConversionContext(Configuration& configuration)
        : settings(configuration.Tree), values(configuration.Values)
    {}

    [[nodiscard]] graphics::OpenOptions OpenOptionsFor(const records::Image& drawing) const;

    /// Makes `path` the drawing's file, and opens it if its format is known.
    void SwitchFile(records::Image& drawing, const std::string& path) const;
    /// The same for the result of a conversion. When that cannot be rendered, the operator is told,
    /// the drawing stays as it was, and this gives false.
    [[nodiscard]] bool AdoptConvertedFile(records::Image& drawing, const std::string& path) const;

    Settings& settings;
    const WorkingValues& values;
    InputHooks hooks;
    /// The operator has stopped a step of the conversion under way.
    bool cancelled = false;
};

/// A shop puts the converters that do not come with the program into "converters" in the station's
/// program folder. Those of the installation are looked for next.
[[nodiscard]] std::optional<platform::Module> LoadConverterLibrary(std::string_view name);

/// A CAD plot record without what one conversion leaves in it: the converted flag, the output path
/// and the last word. So the program's defaults are kept, and each drawing starts from them.
[[nodiscard]] records::TarnixPlotSettings WithoutConversionState(records::TarnixPlotSettings plot);

/// Tells message 60046.
void TellCannotProcess(std::string_view subject, std::string_view reason);

} // namespace shopfloor
