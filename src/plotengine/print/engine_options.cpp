#include "plotengine/print/engine_options.h"

#include "plotengine/device/plotter_device.h"
#include "plotengine/print/printer_family.h"

namespace plotengine {

using records::Destination;

records::PrinterOptions DefaultPrintOptions()
{
    records::PrinterOptions options;
    options.Sets = 1;
    options.DigitalCollation = options.ReverseCollation = options.ScalePens = true;
    options.UseVolume = true;
    options.VolumeCount = 20;
    options.UseDropDown = true;
    options.MinLength = 3200;
    options.StampNumber = 1;
    options.CalsOutMode = records::OutputMode::File;
    options.CalsOutDirectory = "C:\\";
    options.CalsOutResolution = 400;
    options.PrinterPort = "LPT1";
    options.BinShift = true;
    return options;
}

records::Image InitRefImage()
{
    records::Image drawing;
    drawing.PaperWidth = 14'400;
    drawing.PaperHeight = 9'600;
    drawing.PaperHorzDPI = drawing.PaperVertDPI = records::BaseDpi;
    drawing.HorzDPI = drawing.VertDPI = records::BaseDpi;
    drawing.Copies = 1;
    drawing.Scale = drawing.RenderScale = 1;
    drawing.FileFormat = records::FileFormat::Label;
    drawing.Media = records::Media::Bond;
    drawing.Rasterise = drawing.Visible = true;
    drawing.JdxAutoRotate = 1;
    drawing.RollFit = static_cast<records::RollFit>(1); // the next larger roll
    return drawing;
}

records::PRINTING_SET DefaultEngineSettings()
{
    records::PRINTING_SET settings;
    settings.AllowRotation = !PrinterFamilyInstalled();
    settings.BandMemory = DefaultBandMemory;
    settings.Options = DefaultPrintOptions();
    return settings;
}

std::uint32_t ControllerBandMemory(std::uint64_t availableBytes, const EngineBuild& build)
{
    const std::uint32_t megabytes = availableBytes > 512'000   ? 64
                                    : availableBytes > 131'072 ? 32
                                    : availableBytes > 65'536  ? 16
                                                               : 4;
    return std::min(megabytes << 20, build.largestControllerBandMemory);
}

Destination EngineOptions::OutputFlags() const
{
    switch (deviceInterface) {
    case Destination::Qyv:
    case Destination::RasterFile:
    case Destination::Marjel:
    case Destination::NetworkPlotter:
    case Destination::Controller: return deviceInterface;
    default: return device ? device->Level() : Destination::Controller;
    }
}

} // namespace plotengine
