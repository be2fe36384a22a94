// The binding of "DWGtoJUV.dll", and what it calls back for.
#pragma once

#include "shopfloor/input/cad/dwg_entry_points.h"
#include "shopfloor/input/step_watch.h"

namespace shopfloor {

class DwgConversionLibrary {
public:
    /// Null when the library is missing, incomplete, of another version or not ready.
    [[nodiscard]] static std::unique_ptr<DwgConversionLibrary> Bind(ConversionContext& context,
                                                                    dwg::Flags& flags);
    ~DwgConversionLibrary();

    /// A failure raises the flag.
    void Convert(records::Image& drawing, records::TarnixPlotSettings& settings);

private:
    class Call;

    DwgConversionLibrary(platform::Module module, ConversionContext& context, dwg::Flags& flags)
        : module_(module), context_(context), flags_(flags)
    {}

    void RegisterCallbacks() const;
    void PassFolders();

    platform::Module module_;
    ConversionContext& context_;
    dwg::Flags& flags_;
};

} // namespace shopfloor
