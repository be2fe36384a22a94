// The drawing viewer control as the page settings dialog calls it: one member for each property
// and method of the control. Every property is read and written as a 32-bit number, also those
// that the control keeps as truths.
#pragma once

#include "controls/drawingpane/pane_members.h"
#include "controls/drawingpane/ui/drawing_pane_ctrl.h"
#include "netpublish/ui/hosted_control_wrapper.h"
#include "platform/export.h"
#include "platform/variant.h"

#include <cstdint>
#include <string>

namespace records {
class Image;
}

// The viewer library's table of the drawings that hosts hand to ViewPImage.
SHOPFLOOR_EXPORT std::int32_t RegisterPaneImage(records::Image* drawing);
SHOPFLOOR_EXPORT int WithdrawPaneImage(std::int32_t handle);

namespace netpublish::ui {

class CDrawingPane : public HostedControlWrapper<controls::drawingpane::CDrawingPaneCtrl> {
public:
    using HostedControlWrapper::Create;
    /// Creates the control by its class identifier.
    bool Create(QWidget* parent, std::string_view objectName)
    {
        return Create(controls::drawingpane::ClassId, parent, objectName);
    }

    /// The handle by which ViewPImage shows the drawing, which must stay until it is withdrawn.
    static std::int32_t RegisterImage(records::Image& drawing)
    {
        return RegisterPaneImage(&drawing);
    }
    static void WithdrawImage(std::int32_t handle) { (void)WithdrawPaneImage(handle); }

    // Properties 1 to 8.
    std::int32_t GetMirror() const { return Ctrl().Mirror(); }
    void SetMirror(std::int32_t value) { Ctrl().SetMirror(value != 0); }
    std::int32_t GetNegativePaper() const { return Ctrl().NegativePaper(); }
    void SetNegativePaper(std::int32_t value) { Ctrl().SetNegativePaper(value != 0); }
    std::int32_t GetRaster() const { return Ctrl().Raster(); }
    void SetRaster(std::int32_t value) { Ctrl().SetRaster(value != 0); }
    std::int32_t GetAlignment() const { return Ctrl().Alignment(); }
    void SetAlignment(std::int32_t value) { Ctrl().SetAlignment(value); }
    std::int32_t GetBorderRemoval() const { return Ctrl().BorderRemoval(); }
    void SetBorderRemoval(std::int32_t value) { Ctrl().SetBorderRemoval(value != 0); }
    std::int32_t GetBorderSize() const { return Ctrl().BorderSize(); }
    void SetBorderSize(std::int32_t value) { Ctrl().SetBorderSize(value); }
    std::int32_t GetRotation() const { return Ctrl().Rotation(); }
    void SetRotation(std::int32_t value) { Ctrl().SetRotation(value); }
    std::int32_t GetRulerUnits() const { return Ctrl().RulerUnits(); }
    void SetRulerUnits(std::int32_t value) { Ctrl().SetRulerUnits(value); }

    // Methods 9 to 24.
    std::int32_t ViewFile(const std::string& fileName, std::int32_t fitPage)
    {
        return Ctrl().ViewFile(QString::fromStdString(fileName), fitPage);
    }
    void FitPage() { Ctrl().FitPage(); }
    void SetCursorMode(std::int32_t mode) { Ctrl().SetCursorMode(mode); }
    std::int32_t AddOverlay(const std::string& fileName)
    {
        return Ctrl().AddOverlay(QString::fromStdString(fileName));
    }
    std::int32_t ViewPImage(std::int32_t image, std::int32_t fitPage)
    {
        return Ctrl().ViewPImage(image, fitPage);
    }
    std::int32_t Close() { return Ctrl().Close(); }
    platform::Variant GetImage() { return Ctrl().GetImage(); }
    std::int32_t GetPaperSize(std::int32_t* width, std::int32_t* height) const
    {
        return Ctrl().GetPaperSize(*width, *height);
    }
    std::int32_t SetPaperSize(std::int32_t width, std::int32_t height)
    {
        return Ctrl().SetPaperSize(width, height);
    }
    void ResetView() { Ctrl().ResetView(); }
    std::int32_t GetDrawingOffset(std::int32_t* x, std::int32_t* y) const
    {
        return Ctrl().GetDrawingOffset(*x, *y);
    }
    std::int32_t SetDrawingOffset(std::int32_t x, std::int32_t y)
    {
        return Ctrl().SetDrawingOffset(x, y);
    }
    std::int32_t GetDrawingSize(std::int32_t* width, std::int32_t* height) const
    {
        return Ctrl().GetDrawingSize(*width, *height);
    }
    std::int32_t GetDrawingResolution(std::int32_t* x, std::int32_t* y) const
    {
        return Ctrl().GetDrawingResolution(*x, *y);
    }
    std::int32_t GetPaperResolution(std::int32_t* x, std::int32_t* y) const
    {
        return Ctrl().GetPaperResolution(*x, *y);
    }
    void FitWidth() { Ctrl().FitWidth(); }
};

} // namespace netpublish::ui
