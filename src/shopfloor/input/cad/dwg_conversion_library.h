// The binding of "DWGtoJUV.dll", and what it calls back for.
#pragma once

#include "shopfloor/input/cad/dwg_entry_points.h"
#include "shopfloor/input/step_watch.h"

#include <span>
#include <string>

namespace shopfloor {

class DwgConversionLibrary {
public:
    /// Null when the library is missing, incomplete, of another version or not ready.
    [[nodiscard]] static std::unique_ptr<DwgConversionLibrary> Bind(ConversionContext& context,
                                                                    dwg::Flags& flags);
    ~DwgConversionLibrary();

    /// A failure raises the flag.
    void Convert(records::Image& drawing, records::TarnixPlotSettings& settings);
    /// The library tells `page` what the drawing holds, asking the operator nothing. The folders
    /// of `settings` are passed first.
    void ReadInfo(const std::string& path, const records::TarnixPlotSettings& folders,
                  dwg::InfoPage& page, bool withLists);
    /// A preview of the drawing in `pixels`, `width` by `height`; false when the library drew none.
    [[nodiscard]] bool DrawPreview(const std::string& path, std::span<std::uint32_t> pixels,
                                   int width, int height);

private:
    class Call;

    DwgConversionLibrary(platform::Module module, ConversionContext& context, dwg::Flags& flags)
        : module_(module), context_(context), flags_(flags)
    {}

    void RegisterCallbacks() const;
    void PassFolders();
    void PassFolders(const records::TarnixPlotSettings& folders);

    platform::Module module_;
    ConversionContext& context_;
    dwg::Flags& flags_;
};

} // namespace shopfloor
