// Draws a sheet onto the page of a desktop printer.
#pragma once

class QPainter;

namespace graphics {

class Sheet;

/// The painter's coordinates are the dots of the sheet's format. With `asRaster` the sheet goes as
/// the black and white bands that a plotter would get; otherwise vector code keeps its colours.
void PrintImageToPrinterDC(QPainter& painter, Sheet& sheet, bool asRaster);

} // namespace graphics
