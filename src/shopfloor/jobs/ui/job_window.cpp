#include "shopfloor/jobs/ui/job_window.h"

#include "platform/clock.h"
#include "platform/message_window.h"
#include "platform/messenger.h"
#include "platform/named_objects.h"
#include "platform/text.h"
#include "platform/ui/boxes.h"
#include "records/file_size_text.h"
#include "shopfloor/input/input_processor.h"
#include "shopfloor/jobs/drawing_source.h"
#include "shopfloor/jobs/format_names.h"
#include "shopfloor/jobs/kept_pages.h"
#include "shopfloor/jobs/reports.h"
#include "shopfloor/jobs/ui/drawing_model.h"
#include "shopfloor/jobs/ui/job_command_ids.h"
#include "shopfloor/jobs/ui/job_commands.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_grid.h"
#include "shopfloor/jobs/ui/job_menus.h"
#include "shopfloor/jobs/ui/mark_bar.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/workspace.h"
#include "uistrings/jobs.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QSocketNotifier>

namespace shopfloor::jobs {
namespace {

namespace ui = platform::ui;
using records::Image;

constexpr std::string_view ScannedFileBlock = "YZOADDFILESSHARED";

ColumnLayout LayoutOf(const Job& job)
{
    ColumnLayout layout = ColumnLayout::Initial(job.Context().Config());
    if (job.ColumnWidths != layout.Stored())
        layout.Restore(job.ColumnWidths);
    if (layout.Width(0) == 0) // Without names the rows could not be told apart.
        layout.SetWidth(0, Describe(Column::Name).defaultWidth);
    return layout;
}

/// The command that a choice stands for; 0 for a plain edit.
int CommandOf(const CellChoice& choice)
{
    switch (choice.action) {
    case CellChoice::Action::OpenProperties: return cmd::ItemProperties;
    case CellChoice::Action::ChoosePenSet: return cmd::ChoosePenSet;
    case CellChoice::Action::OpenPenSet: return cmd::PenSet;
    case CellChoice::Action::Edit: break;
    }
    return 0;
}

platform::Message PositionText(const Job& job, Image& drawing)
{
    std::size_t members = 0;
    for (const auto& each : job.Drawings())
        members += each->Members().size();
    const std::size_t count = job.Drawings().size();
    const std::size_t number = job.IndexOf(TopLevelOf(drawing)) + 1;
    return drawing.Parent()
               ? msg::MemberPosition(number, job.IndexOf(drawing) + 1, count, members)
               : msg::DrawingPosition(number, drawing.Members().size(), count, members);
}

} // namespace

JobWindow::JobWindow(shell::Workspace& workspace, std::unique_ptr<Job> job)
    : DocumentWindow(workspace, shell::DocumentType::Job), job_(std::move(job))
{
    setObjectName("jobWindow");
    setAcceptDrops(true);
    for (Image* drawing : job_->AllDrawings())
        FitMediaToController(*drawing);
    job_->AddObserver(*this);

    grid_ = new CGrid(*this, LayoutOf(*job_));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addWidget(new CJobMarkBar(*grid_));
    row->addWidget(grid_);
    setFocusProxy(grid_);

    OfferSaving([this](const std::string& path) {
        grid_->EndInPlaceEdit();
        KeepConvertedPages(*job_, path);
        job_->Save(path);
    });
    AddJobCommands(*this);
    Bars() = JobBars(*this);

    statusDue_.setSingleShot(true);
    statusDue_.callOnTimeout([this] { ui::ReportingFailure([this] { UpdateStatus(); }); });
    connect(&workspace, &shell::Workspace::SettingsChanged, grid_->viewport(),
            qOverload<>(&QWidget::update));
}

JobWindow::~JobWindow()
{
    // What shows the job, or waits for the scanner, goes before the job does.
    job_->RemoveObserver(*this);
    qDeleteAll(findChildren<QSocketNotifier*>());
    delete grid_;
}

bool JobWindow::CanChange() const
{
    return !IsBusy() && !GetStation().LongOperations().Any() &&
           !job_->Context().Input().IsConverting();
}

void JobWindow::WhileBusy(const std::function<void()>& work)
{
    grid_->EndInPlaceEdit();
    const QScopedValueRollback busy(busy_, busy_ + 1);
    work();
}

ConversionPass JobWindow::ConvertAll(bool showMessages)
{
    ConversionPass pass;
    WhileBusy([&] { pass = job_->ConvertAllImages(); });
    if (!showMessages || !pass.NoneFailed || pass.ConvertedAny)
        return pass;

    if (!pass.HadWork)
        platform::Tell(msg::NothingToConvert);
    else if (platform::Ask(msg::AskConvertAgain, platform::Buttons::YesNo,
                           platform::Icon::Question) == platform::Answer::Yes)
        RefreshDrawings();
    return pass;
}

void JobWindow::RefreshDrawings()
{
    for (Image* drawing : job_->AllDrawings()) {
        if (CanConvertAgain(*drawing, job_->Context()))
            RevertToSource(*drawing);
        drawing->Close();
        CheckPenSetFile(*drawing, job_->Context().Values());
        job_->Context().Input().DetectImageFile(*drawing);
        drawing->Close();
        job_->DrawingChanged(*drawing);
    }
}

bool JobWindow::NeedsConvertedFiles() const
{
    return std::ranges::any_of(job_->AllDrawings(), [this](const Image* drawing) {
        return IsConvertedFile(*drawing, job_->Context());
    });
}

bool JobWindow::HasController() const
{
    return GetStation().GetOutputs().IsInstalled(records::Destination::Controller);
}

void JobWindow::FitMediaToController(Image& drawing) const
{
    if (drawing.Media == records::Media::Translucent && HasController())
        drawing.Media = records::Media::BondHeavy;
}

std::vector<CellChoice> JobWindow::CurrentChoices()
{
    const Image* drawing = job_->Current();
    if (!drawing || !CanChange() || !IsEditable(*drawing, grid_->CurrentColumn(), job_->Context()))
        return {};
    auto choices =
        ChoicesOf(*drawing, grid_->CurrentColumn(), job_->Context().Config(), HasController());
    std::erase_if(choices, [this](const CellChoice& choice) {
        return !choice.edit && !Commands().IsEnabled(CommandOf(choice));
    });
    // The choices read as the cell does.
    if (DrawingModel::ShowsDecimals(grid_->CurrentColumn()))
        for (CellChoice& choice : choices)
            choice.text = platform::LocalizeDecimalPoint(choice.text);
    return choices;
}

void JobWindow::CommitCellChoice(Image& drawing, const CellChoice& choice)
{
    grid_->EndInPlaceEdit();
    if (!choice.edit)
        Commands().Run(CommandOf(choice));
    else if (CanChange())
        job_->Apply(drawing, *choice.edit);
}

std::uint32_t JobWindow::ScanTarget()
{
    if (!scanTarget_) {
        scanTarget_ = std::make_unique<platform::MessageWindow>(
            [this](const platform::WindowMessage& message) {
                return message.message == ScannedFileMessage &&
                       ui::ReportingFailure([this] { TakeScannedFile(); });
            });
        auto* arrival =
            new QSocketNotifier(scanTarget_->ReadyDescriptor(), QSocketNotifier::Read, this);
        connect(arrival, &QSocketNotifier::activated, this, [this] { scanTarget_->Dispatch(); });
    }
    return scanTarget_->Id();
}

void JobWindow::TakeScannedFile()
{
    const auto block = platform::SharedMemory::OpenExisting(ScannedFileBlock);
    if (!block)
        return;
    const std::string path = platform::DecodeField(block->Data());

    // A sheet that is scanned again keeps its place, but may have another size.
    Image* known = job_->FindImageByPath(path);
    if (!known) {
        job_->AddFile(path);
    } else {
        known->Close();
        if (job_->Context().Input().OCXValidatePImage(*known) && job_->ChoosesPaper())
            job_->AutoSelectPaperSize(*known);
        known->Close();
        job_->SetModified();
        job_->DrawingChanged(*known);
    }
    if (const auto& arrived = JobFeature::Of(GetWorkspace()).ScannedFileArrived)
        arrived(*this, path);
    UpdateTitle();
}

ui::Label JobWindow::Title() const
{
    if (const auto& scanTitle = JobFeature::Of(GetWorkspace()).ScanJobTitle) {
        if (const std::string title = scanTitle(*this); !title.empty())
            return ui::Label(title);
    }
    return job_->Title().empty() ? DocumentWindow::Title() : ui::Label(job_->Title());
}

std::vector<shell::StatusPane> JobWindow::StatusPanes() const
{
    constexpr int PositionWidth = 110;
    constexpr int SizeWidth = 50;
    constexpr int CustomerWidth = 160;
    // Before anything is printed the operator sees whose job it is taken for: what it is logged
    // and accounted under. A click opens its order.
    const shell::StatusPane customer = {
        .text = CustomerLine(job_->Header), .width = CustomerWidth, .command = cmd::EditOrderForm};
    Image* drawing = job_->Current();
    if (!drawing)
        return {{.text = "No drawings", .width = PositionWidth}, customer};
    return {{.text = PositionText(*job_, *drawing), .width = PositionWidth},
            {.text = records::FileSizeText(drawing->FileStatus.Size), .width = SizeWidth},
            customer};
}

void JobWindow::OnActivated()
{
    statusDue_.start();
}

bool JobWindow::ConfirmClose()
{
    grid_->EndInPlaceEdit();
    return DocumentWindow::ConfirmClose();
}

void JobWindow::Inserted(Image& drawing)
{
    Changed(drawing);
}

void JobWindow::Removed()
{
    statusDue_.start();
}

void JobWindow::Changed(Image& drawing)
{
    FitMediaToController(drawing);
    if (&drawing == job_->Current())
        statusDue_.start();
}

void JobWindow::UpdateStatus()
{
    shell::Workspace& workspace = GetWorkspace();
    if (workspace.Active() != this)
        return;
    const Image* drawing = job_->Current();
    if (!drawing || drawing->FileFormat == records::FileFormat::None) {
        workspace.ClearInfoBar();
        workspace.SetStatusText({});
        return;
    }

    std::string status = GetFormatDisplayName(drawing->FileFormat);
    if (const std::int64_t modified = drawing->FileStatus.Modified; modified != 0)
        status +=
            platform::FormatTime(platform::ToLocal(platform::FromUnixSeconds(modified)), ", %c");
    workspace.SetStatusText(status);
    workspace.ShowImageInInfoBar(*drawing);
}

void JobWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && CanChange()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void JobWindow::dropEvent(QDropEvent* event)
{
    if (!CanChange())
        return;
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(ui::FromQt(url.toLocalFile()));
    }
    // Never as a move, which would make the file manager delete the originals.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    ui::ReportingFailure([&] { WhileBusy([&] { job_->AddFileList(paths); }); });
}

} // namespace shopfloor::jobs
