#include "plugins/hpgl/raster_device.h"

#include "imaging/rasterdecode/runs.h"

namespace plugins::hpgl {
namespace {

constexpr double DecipointsPerInch = 720;
constexpr double DotsPerInch = imaging::JuvUnitsPerInch;
constexpr std::size_t MostPlanes = 8;

constexpr int Key(std::string_view group, char letter)
{
    return group.size() == 2 ? (group[0] & 0x7F) << 16 | (group[1] & 0x7F) << 8 | letter : 0;
}

} // namespace

Frame& RasterDevice::Page()
{
    if (page_)
        return *page_;
    // Raster and vectors in one plot meet as they do on a roll plotter, whose raster rows run
    // across the roll. A picture on its own is simply kept the right way up.
    const Coordinates& coordinates = plotter_.coordinates;
    const bool withVectors = !plotter_.sheet.IsBlank() || plotter_.Position() != Point{};
    if (coordinates.HasPlotSize() && withVectors) {
        axes_ = coordinates.FeedsAlongX() ? RasterAxes::FeedAlongX : RasterAxes::FeedAlongY;
        return page_.emplace(
            RasterFrame(axes_, {coordinates.FeedsAlongX() ? 0 : coordinates.SheetSize().x, 0}));
    }
    axes_ = RasterAxes::Upright;
    return page_.emplace(RasterFrame(axes_, {0, withVectors ? coordinates.SheetSize().y : 0}));
}

void RasterDevice::TakeCursorFromPen()
{
    cursor_ = Page().Source(plotter_.Position());
}

void RasterDevice::GiveCursorToPen()
{
    if (page_)
        plotter_.JumpTo((*page_)(cursor_));
}

void RasterDevice::Run(const EscapeCommand& command)
{
    const int value = static_cast<int>(command.value);
    const double cursorUnits = settings_.unitsPerInch.value_or(settings_.resolution);
    switch (Key(command.group, command.letter)) {
    case Key("*b", 'W'): return Transfer(command.data, true);
    case Key("*b", 'V'): return Transfer(command.data, false);
    case Key("*b", 'Y'): return SkipRows(value);
    case Key("*b", 'M'): settings_.method = RasterMethod(value); return;
    case Key("*r", 'A'): return StartPicture(value);
    case Key("*r", 'B'): return EndPicture();
    case Key("*r", 'C'): settings_.method = RasterMethod::Unencoded; return EndPicture();
    case Key("*p", 'X'): return MoveCursor(&Point::x, command, cursorUnits);
    case Key("*p", 'Y'): return MoveCursor(&Point::y, command, cursorUnits);
    case Key("&a", 'H'): return MoveCursor(&Point::x, command, DecipointsPerInch);
    case Key("&a", 'V'): return MoveCursor(&Point::y, command, DecipointsPerInch);
    default: break;
    }

    // The rest describe the next picture, and are locked out during one.
    if (picture_)
        return;
    switch (Key(command.group, command.letter)) {
    case Key("*t", 'R'): settings_.resolution = std::clamp(value, 1, 9600); return;
    case Key("&u", 'D'): settings_.unitsPerInch = std::max(value, 1); return;
    case Key("*r", 'S'): settings_.sourceWidth = std::clamp(value, 0, imaging::MaxRowWidth); return;
    case Key("*r", 'T'): settings_.sourceHeight = std::max(value, 0); return;
    case Key("*t", 'H'):
        settings_.scaledSize.x = std::abs(command.value) / DecipointsPerInch;
        return;
    case Key("*t", 'V'):
        settings_.scaledSize.y = std::abs(command.value) / DecipointsPerInch;
        return;
    case Key("*r", 'U'): settings_.colours = RasterColours::Simple(value); return;
    case Key("*v", 'W'): settings_.colours = RasterColours::Configured(command.data); return;
    case Key("*v", 'A'):
    case Key("*v", 'B'):
    case Key("*v", 'C'): return settings_.colours.SetComponent(command.letter - 'A', command.value);
    case Key("*v", 'I'): return settings_.colours.AssignIndex(value);
    default: return;
    }
}

void RasterDevice::MoveCursor(double Point::*axis, const EscapeCommand& command,
                              double unitsPerInch)
{
    EndPicture();
    cursor_.*axis =
        (command.isSigned ? cursor_.*axis : 0) + command.value * DotsPerInch / unitsPerInch;
}

void RasterDevice::StartPicture(int mode)
{
    constexpr int AtCursor = 1;
    constexpr int Scaled = 2;
    if (picture_)
        return;
    if (!(mode & AtCursor))
        cursor_.x = 0;
    const Point corner = Page()(cursor_);
    RasterPicture::Layout layout = {axes_, corner, settings_.resolution};
    if (mode & Scaled)
        layout.scaledSize = settings_.scaledSize * settings_.resolution;
    picture_.emplace(layout);
    planes_.assign(MostPlanes, {});
    nextPlane_ = 0;
    width_ = settings_.sourceWidth;
}

void RasterDevice::EndPicture()
{
    if (!picture_)
        return;
    // Rows that a picture of a stated height leaves out are blank, and count for its scaling.
    if (settings_.scaledSize != Point{})
        SkipRows(settings_.sourceHeight - picture_->Height());
    plotter_.FinishLines();
    cursor_.y += picture_->PlaceOn(plotter_.sheet);
    picture_.reset();
}

void RasterDevice::EndPage()
{
    EndPicture();
    page_.reset();
    cursor_ = {};
}

void RasterDevice::Reset()
{
    EndPage();
    settings_ = {};
}

void RasterDevice::Transfer(platform::ByteView data, bool lastPlane)
{
    StartPicture(1);
    if (nextPlane_ < planes_.size()) {
        ExpandTransfer(settings_.method, data, planes_[nextPlane_], [&] {
            if (!lastPlane)
                return;
            for (platform::Bytes& missing : std::span(planes_).subspan(nextPlane_ + 1))
                missing.clear();
            AddRow(false);
        });
    }
    nextPlane_ = lastPlane ? 0 : nextPlane_ + 1;
}

void RasterDevice::SkipRows(int count)
{
    StartPicture(1);
    planes_.assign(MostPlanes, {});
    for (; count > 0; --count)
        AddRow(true);
}

void RasterDevice::AddRow(bool blank)
{
    if (settings_.sourceHeight > 0 && picture_->Height() >= settings_.sourceHeight)
        return;
    const RasterColours& colours = settings_.colours;
    if (settings_.sourceWidth == 0) {
        for (const platform::Bytes& plane : planes_)
            width_ = std::clamp(colours.PixelsIn(plane.size()), width_, imaging::MaxRowWidth);
    }
    if (colours.IsBlackOnWhite())
        picture_->AddBits(planes_.front(), width_);
    else
        picture_->AddGrey(blank ? platform::Bytes(width_, 255) : colours.ToGrey(planes_, width_));
}

} // namespace plugins::hpgl
