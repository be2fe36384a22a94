#include "shopfloor/render/ui/viewer_window.h"

#include "graphics/drawing/drawing_file.h"
#include "graphics/drawing/prepare.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/ui/boxes.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/job.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/render/job_walk.h"
#include "shopfloor/render/metafile.h"
#include "shopfloor/render/readouts.h"
#include "shopfloor/render/ui/viewer_command_ids.h"
#include "shopfloor/render/view_edits.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QMimeData>

namespace shopfloor::render {

using records::Image;

namespace {

constexpr std::chrono::milliseconds ConversionDelay{100};

/// Not so after an undo has brought back the original file, or once a plot is added as an overlay.
bool IsReadyToShow(const Image& sheet)
{
    const auto isReady = [](const Image& each) {
        return !each.Visible || graphics::IsRenderedFormat(each.FileFormat);
    };
    return !sheet.Visible || sheet.ContainerPage() ||
           (isReady(sheet) &&
            std::ranges::all_of(sheet.Members(), [&](const auto& each) { return isReady(*each); }));
}

} // namespace

void InstallViewer(shell::Workspace& workspace)
{
    workspace.Register({.type = shell::DocumentType::Viewer, .name = "Drawing", .icon = "drawing"});
    jobs::JobFeature::Of(workspace).ShowDrawing = [&workspace](jobs::JobWindow& window,
                                                               Image& drawing) {
        for (CViewFrame* open : workspace.DocumentsOf<CViewFrame>()) {
            if (open->Item() == &drawing)
                return workspace.Activate(*open);
        }
        workspace.Add(std::make_unique<CViewFrame>(window, drawing));
    };
}

CViewFrame::CViewFrame(jobs::JobWindow& jobWindow, Image& drawing)
    : DocumentWindow(jobWindow.GetWorkspace(), shell::DocumentType::Viewer),
      jobWindow_(&jobWindow),
      job_(&jobWindow.GetJob()),
      item_(&drawing),
      view_(new CViewView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(view_);
    setFocusProxy(view_);

    view_->Drawing = [this] { return Shown(); };
    view_->Edit = [this](const jobs::DrawingEdit& edit) { Edit(edit); };
    view_->Interruptible = [this] { return !jobWindow_ || !jobWindow_->IsBusy(); };
    view_->SetOptions({.rasterise = GetStation().Values().Viewer.RasterFirst});
    TakeSettings();
    view_->ZoomToFit(Viewport::Fit::Page);

    shell::Workspace& workspace = GetWorkspace();
    connect(view_, &CViewView::Prompted, this,
            [&workspace](const QString& text) { workspace.SetStatusText(text); });
    connect(view_, &CViewView::DoubleClicked, this, &CViewFrame::ShowJob);
    connect(view_, &CViewView::PenPicked, this, [this, &workspace](int pen) {
        if (!item_)
            return;
        jobs::JobFeature::Of(workspace).EditDrawingPen(Shown()->PenSetFileName, pen);
        if (item_)
            workspace.ShowImageInInfoBar(*item_);
    });
    connect(&workspace, &shell::Workspace::SettingsChanged, this, &CViewFrame::TakeSettings);
    connect(&workspace, &shell::Workspace::DocumentClosed, this, [this](DocumentWindow* closed) {
        if (closed == this) {
            LetGoOfDrawing();
            Detach();
        } else if (closed == jobWindow_) {
            Closing();
        }
    });

    conversionDue_.setSingleShot(true);
    conversionDue_.setInterval(ConversionDelay);
    conversionDue_.callOnTimeout(this,
                                 [this] { platform::ui::ReportingFailure([this] { CatchUp(); }); });

    AddViewCommands();
    AddLayoutCommands();
    AddJobCommands();
    FillBars();
    job_->AddObserver(*this);
}

CViewFrame::~CViewFrame()
{
    Detach();
}

Image* CViewFrame::Shown() const
{
    return item_ && item_->ContainerPage() ? item_->ContainerPage() : item_;
}

void CViewFrame::TakeSettings()
{
    if (!item_)
        return;
    shell::Station& station = GetStation();
    DisplayOptions options = view_->Options();
    options.grey = station.Values().Viewer.GrayscaleViewer;
    options.page.open = station.Input().OpenOptionsFor(*Shown());
    options.page.render.patterns = std::make_shared<records::FillPatternTable>(station.Patterns());
    options.page.render.oldDither = station.Values().Print.UseOldPatterns;
    view_->SetQuickDraw(station.Values().Viewer.QuickDraw);
    view_->SetOptions(std::move(options));
}

bool CViewFrame::CanChangeLayout() const
{
    return item_ && jobWindow_->CanChange() && !graphics::DisableForContainerPage(*Shown());
}

void CViewFrame::Edit(const jobs::DrawingEdit& edit)
{
    if (!item_ || !jobWindow_->CanChange())
        throw platform::Error("The drawing cannot be changed while its job is being worked on.");
    if (Shown() == item_)
        return job_->Apply(*item_, edit);
    job_->SaveUndoState(item_);
    edit.ApplyTo(*Shown(), GetStation().Config());
    CopyPageLayout(*Shown(), *item_);
    job_->DrawingChanged(*item_);
}

void CViewFrame::Step(bool forward)
{
    const auto rules = job_->Context().Rules();
    Image* next = item_;
    do {
        next = forward ? NextImageOrSubImage(*job_, *next) : PreviousJobImage(*job_, *next);
    } while (next && (!next->Visible || !jobs::TopLevelOf(*next).Visible ||
                      rules.IsImagePassThrough(*next)));
    if (!next)
        return QApplication::beep();

    if (!Convert(*next) || !item_)
        return;
    if (next->ContainerPage())
        view_->SetMode(MouseMode::Zoom);
    else
        next->ScreenedLines = Shown()->ScreenedLines;
    LetGoOfDrawing();
    item_ = next;
    job_->SetCurrent(*next);
    TakeSettings();
    UpdateTitle();
    GetWorkspace().ShowImageInInfoBar(*item_);
}

bool CViewFrame::Convert(Image& drawing)
{
    bool ready = false;
    jobWindow_->WhileBusy([&] { ready = job_->ConvertSheet(drawing); });
    conversionDue_.stop(); // What has just failed is not tried again until something changes.
    return ready;
}

void CViewFrame::CatchUp()
{
    if (item_ && !IsReadyToShow(jobs::SheetOf(*item_))) {
        if (!jobWindow_->CanChange() || QApplication::activeModalWidget())
            return conversionDue_.start();
        Convert(*item_);
    }
    if (GetWorkspace().Active() == this)
        OnActivated();
}

void CViewFrame::LetGoOfDrawing()
{
    if (!item_ || item_->Busy || !jobWindow_ || !jobWindow_->CanChange())
        return;
    ReleaseTemporaryPageImage(
        *item_, GetStation().GetOutputs().IsInstalled(records::Destination::ServedByEngine));
    item_->Close();
}

void CViewFrame::ShowJob()
{
    if (!item_)
        return;
    job_->SetCurrent(*item_);
    GetWorkspace().Activate(*jobWindow_);
}

void CViewFrame::CopyToClipboard() const
{
    const QImage picture = view_->Picture();
    const platform::Bytes metafile = EncodeMetafile(picture);
    auto* data = new QMimeData;
    data->setImageData(picture);
    data->setData("image/emf", QByteArrayView(metafile).toByteArray());
    QApplication::clipboard()->setMimeData(data);
}

void CViewFrame::SaveMetafile(const std::string& path) const
{
    platform::ReplaceFile(path, EncodeMetafile(view_->Picture()));
}

std::string CViewFrame::Path() const
{
    return item_ ? item_->FileName : "";
}

platform::ui::Label CViewFrame::Title() const
{
    const auto source = item_ ? jobs::ConversionSourceOf(*item_) : std::nullopt;
    return platform::FileNameOf(source ? source->path : Path());
}

std::vector<shell::StatusPane> CViewFrame::StatusPanes() const
{
    using namespace cmd::view;
    const Image* drawing = Shown();
    if (!drawing)
        return {};
    const Image& sheet = jobs::SheetOf(*drawing);
    QSize extents;
    try {
        extents = ExtentsOnPaper(*drawing).size();
    } catch (const platform::Error&) {
        // The view shows what is wrong with the drawing.
    }
    return {
        {.text = view_->SelectionText(), .width = 80},
        {.text = view_->PositionText(), .width = 90},
        {.text = "Drawing " + PairText(extents, *drawing)},
        {.text = "Paper " + PairText({sheet.PaperWidth, sheet.PaperHeight}, *drawing)},
        {.text = UnitName(drawing->Units),
         .icon = "ruler",
         .menu = {Inches, Millimetres, Centimetres, Dots}},
        {.text = ZoomText(view_->GetViewport().Zoom()),
         .icon = "zoom-in",
         .width = 70,
         .menu = {FitPage, FitWidth, FitHeight, platform::ui::Separator, Zoom50, Zoom100, Zoom150,
                  Zoom200, Zoom400}},
    };
}

void CViewFrame::OnActivated()
{
    if (item_)
        GetWorkspace().ShowImageInInfoBar(*item_);
}

void CViewFrame::Removing(Image& drawing)
{
    if (&drawing == item_ || &drawing == item_->Parent())
        Closing();
}

void CViewFrame::Removed()
{
    view_->RedrawImage();
}

void CViewFrame::Inserted(Image& drawing)
{
    Changed(drawing);
}

void CViewFrame::Changed(Image& drawing)
{
    if (&jobs::TopLevelOf(drawing) != &jobs::TopLevelOf(*item_))
        return;
    if (Shown() != item_)
        CopyPageLayout(*item_, *Shown());
    TakeSettings();
    conversionDue_.start();
}

void CViewFrame::Closing()
{
    if (!item_)
        return;
    Detach();
    GetWorkspace().Discard(*this);
}

void CViewFrame::Detach()
{
    if (std::exchange(item_, nullptr))
        job_->RemoveObserver(*this);
}

} // namespace shopfloor::render
