#pragma once

#include "plugins/hpgl/plotter.h"
#include "plugins/hpgl/raster_colours.h"
#include "plugins/hpgl/raster_compression.h"
#include "plugins/hpgl/raster_picture.h"

namespace plugins::hpgl {

/// One parameter of an escape sequence: in ESC * b 2 M the group is "*b" and the letter 'M'.
struct EscapeCommand {
    std::string_view group;
    char letter = 0;
    double value = 0;
    bool isSigned = false; ///< a position with a sign is relative
    platform::ByteView data;
};

/// The raster half of the plotter: HP RTL, and the part of PCL that it shares.
class RasterDevice {
public:
    explicit RasterDevice(Plotter& plotter) : plotter_(plotter) {}

    /// The cursor takes over from the pen, and the pen from the cursor.
    void TakeCursorFromPen();
    void GiveCursorToPen();

    void Run(const EscapeCommand& command);
    void EndPicture();
    /// Ends the picture, and puts the cursor back for the next sheet.
    void EndPage();
    void Reset();

private:
    struct Settings {
        int resolution = 300;
        std::optional<double> unitsPerInch; ///< of the cursor; by default the resolution
        int sourceWidth = 0;
        int sourceHeight = 0;
        Point scaledSize; ///< in inches
        RasterMethod method = RasterMethod::Unencoded;
        RasterColours colours;
    };

    Frame& Page();
    void MoveCursor(double Point::*axis, const EscapeCommand& command, double unitsPerInch);
    void StartPicture(int mode);
    void Transfer(platform::ByteView data, bool lastPlane);
    void SkipRows(int count);
    void AddRow(bool blank);

    Plotter& plotter_;
    Settings settings_;
    RasterAxes axes_ = RasterAxes::Upright;
    std::optional<Frame> page_; ///< fixed by the first use on each sheet
    Point cursor_;              ///< in dots, across and down the page
    std::optional<RasterPicture> picture_;
    std::vector<platform::Bytes> planes_;
    std::size_t nextPlane_ = 0;
    int width_ = 0; ///< of the widest row so far, in pixels
};

} // namespace plugins::hpgl
