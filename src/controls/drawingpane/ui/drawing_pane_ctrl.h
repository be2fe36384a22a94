// The drawing viewer control: one drawing of the system on its paper, with rulers, shown as the
// print engine prints it, and its print settings as properties. Hosts in the process call it as
// this class; others by member name or dispatch identifier (pane_members.h).
//
// A host hands over a drawing of its own by registering it (RegisterPaneImage of the library) and
// passing the handle to ViewPImage; any other number shows nothing and answers 0.
#pragma once

#include "controls/drawingpane/image_handles.h"
#include "controls/hosting/ui/control_window.h"
#include "platform/export.h"
#include "platform/object.h"
#include "platform/variant.h"

#include <QWidget>

#include <memory>

namespace records {
class Image;
struct StoredImage;
} // namespace records

namespace controls::drawingpane {

class DrawingPaneView;
class SharedPrinter;
struct IImageObject;
class ImageEventSink;

class SHOPFLOOR_API CDrawingPaneCtrl final : public ControlWindow {
    Q_OBJECT
    Q_PROPERTY(bool Mirror READ Mirror WRITE SetMirror)
    Q_PROPERTY(bool NegativePaper READ NegativePaper WRITE SetNegativePaper)
    Q_PROPERTY(bool Raster READ Raster WRITE SetRaster)
    Q_PROPERTY(int Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool BorderRemoval READ BorderRemoval WRITE SetBorderRemoval)
    Q_PROPERTY(int BorderSize READ BorderSize WRITE SetBorderSize)
    Q_PROPERTY(int Rotation READ Rotation WRITE SetRotation)
    Q_PROPERTY(int RulerUnits READ RulerUnits WRITE SetRulerUnits)

public:
    /// `printer` is the process's one; `handles` the process's table of hosts' drawings.
    CDrawingPaneCtrl(std::shared_ptr<SharedPrinter> printer, ImageHandles& handles,
                     QWidget* parent = nullptr);
    ~CDrawingPaneCtrl() override;

    // Properties; without a drawing they read as 0 (BorderSize and Rotation -1) and setting does
    // nothing.
    bool Mirror() const;
    void SetMirror(bool mirror);
    bool NegativePaper() const;
    void SetNegativePaper(bool negative);
    bool Raster() const;
    void SetRaster(bool raster);
    int Alignment() const { return alignment_; }
    void SetAlignment(int value);
    bool BorderRemoval() const;
    void SetBorderRemoval(bool removal);
    int BorderSize() const;
    void SetBorderSize(int size);
    int Rotation() const;
    void SetRotation(int rotation);
    int RulerUnits() const;
    void SetRulerUnits(int units);

    /// The drawing that drags and the properties act on, or null.
    records::Image* CurrentImage() const { return current_; }
    DrawingPaneView& View() const { return *view_; }
    /// What the viewer shows, for hosts that place marks or follow the zoom.
    [[nodiscard]] QRect PaperInWindow() const;
    [[nodiscard]] double Zoom() const;
    [[nodiscard]] double LargestZoom() const;
    [[nodiscard]] int CursorMode() const;

    // Methods 9 to 24.
    Q_INVOKABLE int ViewFile(const QString& sFilename, int bFitPage);
    Q_INVOKABLE void FitPage();
    Q_INVOKABLE void SetCursorMode(int nCursor);
    Q_INVOKABLE int AddOverlay(const QString& sFilename);
    Q_INVOKABLE int ViewPImage(int pImage, int bFitPage);
    Q_INVOKABLE int Close();
    /// The outside image object for the current drawing, its events advised; empty when it cannot
    /// be made.
    Q_INVOKABLE platform::Variant GetImage();
    Q_INVOKABLE int GetPaperSize(int& nWidth, int& nHeight) const;
    Q_INVOKABLE int SetPaperSize(int nWidth, int nHeight);
    Q_INVOKABLE void ResetView();
    Q_INVOKABLE int GetDrawingOffset(int& cx, int& cy) const;
    Q_INVOKABLE int SetDrawingOffset(int cx, int cy);
    Q_INVOKABLE int GetDrawingSize(int& nWidth, int& nHeight) const;
    Q_INVOKABLE int GetDrawingResolution(int& nX, int& nY) const;
    Q_INVOKABLE int GetPaperResolution(int& nX, int& nY) const;
    Q_INVOKABLE void FitWidth();

    /// What ImageChanged of the outside object does; by default the box "Image Changed".
    void ImageChanged();

private:
    /// Opens a file as a new drawing with the viewer's defaults; null when it is no drawing.
    std::unique_ptr<records::Image> Open(const QString& path);
    void Redraw();
    /// Sets a print setting of the drawing, when there is one, and draws it again.
    template <class Field>
    void SetAndRedraw(Field records::StoredImage::*field, Field value);
    /// Stops listening to the outside image object.
    void Disconnect();
    void ReleaseShown();

    std::shared_ptr<SharedPrinter> printer_;
    ImageHandles& handles_;
    DrawingPaneView* view_;
    /// The drawing that the control opened, with its overlays as members; or none for a host's.
    std::unique_ptr<records::Image> own_;
    records::Image* shown_ = nullptr;
    records::Image* current_ = nullptr;
    QString lastFile_;
    bool overlaid_ = false;
    int alignment_ = -1;

    platform::Ptr<IImageObject> imageObject_;
    platform::Ptr<ImageEventSink> sink_;
    std::uint32_t cookie_ = 0;
};

} // namespace controls::drawingpane
