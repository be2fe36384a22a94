#include "controls/drawingpane/ui/drawing_pane_ctrl.h"

#include "controls/drawingpane/pane_members.h"
#include "controls/drawingpane/pane_settings.h"
#include "controls/drawingpane/shared_printer.h"
#include "controls/drawingpane/ui/drawing_pane_view.h"
#include "controls/drawingpane/ui/image_events.h"
#include "controls/hosting/connection_points.h"
#include "platform/class_table.h"
#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/ui/modal.h"
#include "plotengine/drawing_exports.h"
#include "records/image.h"

#include <QFileDialog>

namespace controls::drawingpane {
namespace {

using records::Image;

// What a drawing that the control opens starts with.
constexpr int DefaultPaperWidth = 36 * records::BaseDpi;
constexpr int DefaultPaperHeight = 24 * records::BaseDpi;
constexpr double DefaultScale = 1.0;
/// The member kind that marks a drawing as an overlay of the one that it hangs under.
constexpr int OverlayMember = 1;

void ApplyViewDefaults(Image& drawing)
{
    drawing.PaperWidth = DefaultPaperWidth;
    drawing.PaperHeight = DefaultPaperHeight;
    drawing.PaperHorzDPI = drawing.PaperVertDPI = records::BaseDpi;
    if (drawing.HorzDPI <= 0 || drawing.VertDPI <= 0)
        drawing.HorzDPI = drawing.VertDPI = records::BaseDpi;
    drawing.XOffset = drawing.YOffset = 0;
    drawing.Scale = DefaultScale;
    drawing.Mirror = 0;
    drawing.Rotate90 = drawing.Rotate180 = false;
    drawing.Negative = false;
    drawing.Rasterise = true;
    drawing.Units = records::Units::Inches;
    // A CAD drawing is plotted whole from its saved extents, one drawing unit to a plotted one.
    records::CadProcessing cad = drawing.ProcessingSettings.Cad();
    cad.PlotBy = records::PlotArea::Extents;
    cad.TileMode = 0;
    cad.UseMetric = false;
    cad.UseSavedExtents = true;
    cad.PlotOptions = {};
    cad.Scale = cad.ScaleNumerator = 1;
    drawing.ProcessingSettings.Set(cad);
    // A label keeps the place and border that its file gives it.
    if (drawing.FileFormat != records::FileFormat::Label) {
        drawing.Alignment = records::Alignment::None;
        drawing.BorderSize = 0;
        drawing.BorderRemoval = true;
    }
    drawing.PenSetFileName = PenSetPath();
    drawing.Visible = true;
}

} // namespace

CDrawingPaneCtrl::CDrawingPaneCtrl(std::shared_ptr<SharedPrinter> printer, ImageHandles& handles,
                                   QWidget* parent)
    : ControlWindow("drawingPane", parent),
      printer_(std::move(printer)),
      handles_(handles),
      view_(new DrawingPaneView(printer_->Printer(), this))
{
    Fill(view_);
    view_->Modified = [this] { Changed(); };
}

CDrawingPaneCtrl::~CDrawingPaneCtrl()
{
    Disconnect();
    ReleaseShown();
}

// --- Properties ---

bool CDrawingPaneCtrl::Mirror() const
{
    return current_ && (current_->Mirror & 0xF) != 0;
}

void CDrawingPaneCtrl::SetMirror(bool mirror)
{
    if (!current_)
        return;
    const int bits = mirror ? 1 : 0;
    if ((current_->Mirror & 0xF) != bits) {
        current_->Mirror = (current_->Mirror & ~0xF) | bits;
        current_->RenderState.reset();
        view_->Relayout();
    }
    Changed();
}

bool CDrawingPaneCtrl::NegativePaper() const
{
    return current_ && current_->Negative;
}

void CDrawingPaneCtrl::SetNegativePaper(bool negative)
{
    SetAndRedraw(&Image::Negative, negative);
}

bool CDrawingPaneCtrl::Raster() const
{
    return current_ && current_->Rasterise;
}

void CDrawingPaneCtrl::SetRaster(bool raster)
{
    // Shown as printed or with its pens' patterns, never both: the station's viewer pairs the two
    // switches the same way.
    if (current_)
        current_->ScreenedLines = false;
    SetAndRedraw(&Image::Rasterise, raster);
}

void CDrawingPaneCtrl::SetAlignment(int value)
{
    if (!current_ || value < 0 || value >= AlignmentValues)
        return;
    current_->Alignment = AlignmentOfValue(value);
    if (value == 1)
        current_->XOffset = current_->YOffset = 0;
    alignment_ = value;
    Redraw();
}

bool CDrawingPaneCtrl::BorderRemoval() const
{
    return current_ && current_->BorderRemoval;
}

void CDrawingPaneCtrl::SetBorderRemoval(bool removal)
{
    SetAndRedraw(&Image::BorderRemoval, removal);
}

int CDrawingPaneCtrl::BorderSize() const
{
    return current_ ? current_->BorderSize : -1;
}

void CDrawingPaneCtrl::SetBorderSize(int size)
{
    SetAndRedraw(&Image::BorderSize, size);
}

int CDrawingPaneCtrl::Rotation() const
{
    return current_ ? RotationValue(current_->Rotate90, current_->Rotate180) : -1;
}

void CDrawingPaneCtrl::SetRotation(int rotation)
{
    if (!current_)
        return;
    const bool known = rotation >= 1 && rotation <= 3;
    current_->Rotate90 = known && (rotation & 1);
    current_->Rotate180 = known && (rotation & 2);
    Redraw();
}

int CDrawingPaneCtrl::RulerUnits() const
{
    return current_ ? static_cast<int>(current_->Units) : 0;
}

void CDrawingPaneCtrl::SetRulerUnits(int units)
{
    if (!current_ || units < int(records::Units::Inches) || units > int(records::Units::Dots))
        return;
    current_->Units = static_cast<records::Units>(units);
    view_->Relayout();
}

template <class Field>
void CDrawingPaneCtrl::SetAndRedraw(Field records::StoredImage::*field, Field value)
{
    if (!current_)
        return;
    current_->*field = value;
    Redraw();
}

void CDrawingPaneCtrl::Redraw()
{
    Changed();
    if (current_)
        current_->RenderState.reset();
    view_->viewport()->update();
}

// --- Showing drawings ---

std::unique_ptr<Image> CDrawingPaneCtrl::Open(const QString& path)
{
    QString file = path;
    // Where nobody could answer the file dialog, it counts as cancelled.
    if (file.isEmpty() && platform::ui::OperatorPresent())
        file = QFileDialog::getOpenFileName(this, {}, lastFile_, "All Files (*)");
    if (file.isEmpty())
        return nullptr;
    auto drawing = std::make_unique<Image>();
    drawing->FileName = file.toStdString();
    std::string error;
    // A file that is empty, cut short or of no known kind is no drawing: nothing is shown.
    if (plotengine::DetectFileStart(drawing.get(), error) != 0 ||
        drawing->FileFormat == records::FileFormat::None ||
        drawing->FileFormat == records::FileFormat::Unknown ||
        plotengine::FileFormatStart(drawing.get(), error) != 0) {
        platform::Guarded([&] { drawing->Close(); });
        return nullptr;
    }
    ApplyViewDefaults(*drawing);
    return drawing;
}

int CDrawingPaneCtrl::ViewFile(const QString& sFilename, int bFitPage)
{
    std::unique_ptr<Image> drawing = Open(sFilename);
    if (!drawing)
        return 0;
    Disconnect();
    ReleaseShown();
    lastFile_ = QString::fromStdString(drawing->FileName);
    own_ = std::move(drawing);
    handles_.Register(*own_, ImageHandles::Giver::Control);
    shown_ = current_ = own_.get();
    overlaid_ = false;
    view_->Show(shown_, current_, bFitPage != 0);
    view_->ResetView();
    if (bFitPage)
        view_->ZoomToFit(graphics::Viewport::Fit::Page);
    alignment_ = ValueOfAlignment(current_->Alignment, !current_->XOffset && !current_->YOffset);
    return 1;
}

int CDrawingPaneCtrl::AddOverlay(const QString& sFilename)
{
    if (!own_)
        return 0;
    std::unique_ptr<Image> drawing = Open(sFilename);
    if (!drawing)
        return 0;
    drawing->PaperWidth = own_->PaperWidth;
    drawing->PaperHeight = own_->PaperHeight;
    drawing->PaperHorzDPI = own_->PaperHorzDPI;
    drawing->PaperVertDPI = own_->PaperVertDPI;
    // Marked as an overlay, it keeps the colour mode of its file: only a drawing whose colour
    // mode asks for them shows in the overlay colours.
    drawing->MemberKind = OverlayMember;
    drawing->AutoRotate = records::Orientation::Fixed;
    current_ = &own_->AddMember(std::move(drawing));
    handles_.Register(*current_, ImageHandles::Giver::Control);
    overlaid_ = true;
    view_->Show(shown_, current_, false);
    return 1;
}

int CDrawingPaneCtrl::ViewPImage(int pImage, int bFitPage)
{
    // What a control made it frees: another control, or this one showing an overlay in place of
    // the drawing that holds it, would go on showing freed memory. Its own drawing it may show.
    Image* drawing = handles_.FindHostGiven(pImage);
    if (!drawing && own_ && handles_.Find(pImage) == own_.get())
        drawing = own_.get();
    if (!drawing)
        return 0;
    Disconnect();
    const bool first = shown_ == nullptr;
    if (shown_ && shown_ != drawing)
        platform::Guarded([&] { plotengine::InvalidatePImage(shown_, 0); });
    if (own_.get() != drawing) {
        if (own_)
            for (Image* each = own_.get(); each; each = each->NextImage())
                handles_.Withdraw(*each);
        own_.reset();
    }
    plotengine::ValidatePImage(drawing);
    shown_ = current_ = drawing;
    overlaid_ = false;
    view_->Show(shown_, current_, bFitPage != 0 || first);
    view_->ResetView();
    if (bFitPage != 0 || first)
        view_->ZoomToFit(graphics::Viewport::Fit::Page);
    alignment_ = ValueOfAlignment(current_->Alignment, !current_->XOffset && !current_->YOffset);
    return 1;
}

void CDrawingPaneCtrl::ReleaseShown()
{
    if (shown_ && shown_ != own_.get())
        platform::Guarded([&] { plotengine::InvalidatePImage(shown_, 0); });
    if (own_) {
        for (Image* each = own_.get(); each; each = each->NextImage())
            handles_.Withdraw(*each);
        platform::Guarded([&] {
            for (Image* each = own_.get(); each; each = each->NextImage())
                each->Close();
        });
    }
    own_.reset();
    shown_ = current_ = nullptr;
}

int CDrawingPaneCtrl::Close()
{
    Disconnect();
    ReleaseShown();
    overlaid_ = false;
    view_->Show(nullptr, nullptr, false);
    return 1;
}

void CDrawingPaneCtrl::FitPage()
{
    view_->ZoomToFit(graphics::Viewport::Fit::Page);
}

void CDrawingPaneCtrl::FitWidth()
{
    if (current_)
        view_->ZoomToFit(graphics::Viewport::Fit::Width);
}

void CDrawingPaneCtrl::ResetView()
{
    view_->ResetView();
}

QRect CDrawingPaneCtrl::PaperInWindow() const
{
    return view_->PaperInWindow();
}

double CDrawingPaneCtrl::Zoom() const
{
    return view_->GetViewport().Zoom();
}

double CDrawingPaneCtrl::LargestZoom() const
{
    return view_->GetViewport().LargestZoom();
}

int CDrawingPaneCtrl::CursorMode() const
{
    return static_cast<int>(view_->Mode());
}

void CDrawingPaneCtrl::SetCursorMode(int nCursor)
{
    if (nCursor >= 0 && nCursor < graphics::MouseModeCount)
        view_->SetMode(static_cast<graphics::MouseMode>(nCursor));
}

// --- Sizes ---

namespace {

int Pair(const Image* drawing, int Image::*x, int Image::*y, int& first, int& second)
{
    if (!drawing)
        return 0;
    first = drawing->*x;
    second = drawing->*y;
    return 1;
}

} // namespace

int CDrawingPaneCtrl::GetPaperSize(int& nWidth, int& nHeight) const
{
    return Pair(current_, &Image::PaperWidth, &Image::PaperHeight, nWidth, nHeight);
}

int CDrawingPaneCtrl::SetPaperSize(int nWidth, int nHeight)
{
    if (!current_ || nWidth <= 0 || nHeight <= 0)
        return 0;
    current_->PaperWidth = nWidth;
    current_->PaperHeight = nHeight;
    current_->RenderState.reset();
    Changed();
    view_->Relayout();
    return 1;
}

int CDrawingPaneCtrl::GetDrawingOffset(int& cx, int& cy) const
{
    return Pair(current_, &Image::XOffset, &Image::YOffset, cx, cy);
}

int CDrawingPaneCtrl::SetDrawingOffset(int cx, int cy)
{
    if (!current_)
        return 0;
    current_->XOffset = cx;
    current_->YOffset = cy;
    Redraw();
    return 1;
}

int CDrawingPaneCtrl::GetDrawingSize(int& nWidth, int& nHeight) const
{
    return Pair(current_, &Image::Width, &Image::Height, nWidth, nHeight);
}

int CDrawingPaneCtrl::GetDrawingResolution(int& nX, int& nY) const
{
    return Pair(current_, &Image::HorzDPI, &Image::VertDPI, nX, nY);
}

int CDrawingPaneCtrl::GetPaperResolution(int& nX, int& nY) const
{
    return Pair(current_, &Image::PaperHorzDPI, &Image::PaperVertDPI, nX, nY);
}

// --- The outside image object ---

platform::Variant CDrawingPaneCtrl::GetImage()
{
    if (!current_)
        return {};
    Disconnect();
    platform::Ptr<IImageObject> object;
    if (platform::Failed(platform::CreateInstance(ImageObjectClassId, object)) || !object)
        return {};
    const std::int32_t handle = handles_.Register(*current_, ImageHandles::Giver::Control);
    if (platform::Failed(object->SetImage(platform::Variant(handle))))
        return {};
    void* container = nullptr;
    if (platform::Succeeded(object->QueryInterface(IConnectionPointContainer::Iid, &container))) {
        const auto points = platform::Ptr<IConnectionPointContainer>::Adopt(
            static_cast<IConnectionPointContainer*>(container));
        platform::Ptr<IConnectionPoint> point;
        auto sink = platform::MakeObject<ImageEventSink>(*this);
        std::uint32_t cookie = 0;
        if (platform::Succeeded(points->FindConnectionPoint(ImageEventsPointId, point.Put())) &&
            point && platform::Succeeded(point->Advise(sink.Get(), &cookie))) {
            sink_ = sink;
            cookie_ = cookie;
        }
    }
    imageObject_ = object;
    return platform::Variant(platform::Ptr<platform::IDispatch>(object));
}

void CDrawingPaneCtrl::Disconnect()
{
    if (sink_) {
        sink_->Detach();
        void* container = nullptr;
        if (imageObject_ && platform::Succeeded(imageObject_->QueryInterface(
                                IConnectionPointContainer::Iid, &container))) {
            const auto points = platform::Ptr<IConnectionPointContainer>::Adopt(
                static_cast<IConnectionPointContainer*>(container));
            platform::Ptr<IConnectionPoint> point;
            if (platform::Succeeded(points->FindConnectionPoint(ImageEventsPointId, point.Put())) &&
                point)
                (void)point->Unadvise(cookie_);
        }
    }
    sink_.Reset();
    cookie_ = 0;
    imageObject_.Reset();
}

void CDrawingPaneCtrl::ImageChanged()
{
    ShowImageChanged();
}

} // namespace controls::drawingpane
