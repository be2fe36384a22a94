// Puts each sheet out by itself as a raster image: to a file, a port, a printer's queue or TCP.
#pragma once

#include "graphics/output/output_folder.h"
#include "plotengine/print/sheet_layout.h"

#include <map>

namespace graphics {
class Channel;
class Sheet;
} // namespace graphics

namespace plotengine {

class ControllerLink;

class StreamOutput {
public:
    /// `output` is `RasterFile` or `NetworkPlotter`. `link` carries TCP, and may be null.
    StreamOutput(records::Destination output, std::shared_ptr<ControllerLink> link)
        : output_(output), link_(std::move(link))
    {}

    void Write(graphics::Sheet& sheet, const PlacedSheet& placed, const SheetOrder& order);
    /// Lets a queue take the set's folder, and forgets it and the names of its files.
    void EndSet(std::uint32_t setId);

private:
    [[nodiscard]] std::unique_ptr<graphics::Channel> Open(const SheetOrder& order);

    records::Destination output_;
    std::shared_ptr<ControllerLink> link_;
    std::map<std::uint32_t, graphics::OutputFiles> files_;
};

} // namespace plotengine
