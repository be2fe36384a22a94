// The binding of "ProcessDWG2004.dll" or "ProcessDWG.dll", which has the CAD program plot.
#pragma once

#include "shopfloor/input/cad/dwg_entry_points.h"
#include "shopfloor/input/conversion_context.h"

namespace shopfloor {

struct CadLayoutLists {
    std::vector<std::string> layouts;
    std::string currentLayout;
    std::vector<std::string> views;
};

class DwgProcessingLibrary {
public:
    /// Null when it is switched off, missing, incomplete or does not start up.
    [[nodiscard]] static std::unique_ptr<DwgProcessingLibrary> Bind(ConversionContext& context,
                                                                    dwg::Flags& flags);
    ~DwgProcessingLibrary();

    /// On success the drawing takes the paper, layout, view, scale and units that were plotted. A
    /// failure raises the flag.
    void Convert(records::Image& drawing, const std::string& outputPath);
    /// Empty for a file that the library cannot read.
    [[nodiscard]] CadLayoutLists FillCadLayoutLists(const std::string& path) const;

private:
    DwgProcessingLibrary(platform::Module module, const CadDefaults& defaults, dwg::Flags& flags)
        : module_(module), defaults_(defaults), flags_(flags)
    {}

    platform::Module module_;
    const CadDefaults& defaults_;
    dwg::Flags& flags_;
};

} // namespace shopfloor
