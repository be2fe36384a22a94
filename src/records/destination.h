// Where a print run goes. One bit selects a run's destination; several say what is installed.
#pragma once

#include "records/bit_set.h"

#include <cstdint>
#include <string>

namespace records {

enum class Destination : std::uint32_t {
    None = 0,               ///< As a selection: the system printer.
    LanStation = 0x1,       ///< A printer of another station.
    Xerox = 0x2,            ///< Roll plotter, driven directly.
    Wuq = 0x4,              ///< Plot-control headers and raster on a port.
    Qyv = 0x10,             ///< Roll plotter with folder and set memory, driven directly.
    RasterFile = 0x40,      ///< CALS or TIFF, to a raw printer, a port or files.
    Marjel = 0x80,          ///< Roll plotter, driven by the print engine.
    RasterVariantA = 0x100, ///< A form of `RasterFile` that no plug-in installs.
    RasterVariantB = 0x200, ///< Likewise.
    Hpgl2 = 0x400,
    PostScript = 0x800,
    Publish = 0x2000,        ///< Layered documents.
    NetworkPlotter = 0x4000, ///< PJL, driven by the print engine.
    Controller = 0x8000,     ///< Printer controller, driven by the print engine.
    ControllerModelA = 0x10000,
    ControllerModelB = 0x20000,
    ControllerModelC = 0x40000,

    AnyRasterFile = RasterFile | RasterVariantA | RasterVariantB,
    AnyControllerModel = ControllerModelA | ControllerModelB | ControllerModelC,
    ServedByEngine = Marjel | NetworkPlotter | Controller,
};

template <>
inline constexpr bool IsBitSet<Destination> = true;

/// The name under which the operator knows an output; "???" for none.
[[nodiscard]] std::string LoadPlotterTypeName(Destination destination);

} // namespace records
