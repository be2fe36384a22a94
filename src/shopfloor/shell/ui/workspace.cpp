#include "shopfloor/shell/ui/workspace.h"

#include "platform/bytes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"
#include "records/image.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/info_bar.h"
#include "shopfloor/shell/ui/window_layout.h"
#include "shopfloor/shell/ui/window_style.h"
#include "uistrings/common.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace shopfloor::shell {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

constexpr auto TitleRefreshPeriod = 300ms;
constexpr auto FlashPeriod = 250ms;
constexpr int Flashes = 3;
constexpr int CascadeStep = 24;
constexpr std::size_t CascadeLength = 6;
constexpr QSize SmallestNewWindow{640, 380};

QMdiSubWindow& FrameOf(const DocumentWindow& document)
{
    return static_cast<QMdiSubWindow&>(*document.parentWidget());
}

std::uint32_t MarkerOf(const std::string& path)
{
    const auto head = platform::ReadFileHead(path, sizeof(std::uint32_t));
    return head.size() == sizeof(std::uint32_t) ? platform::ByteReader(head).U32() : 0;
}

bool Confirmed(DocumentWindow& document)
{
    bool confirmed = false;
    ui::ReportingFailure([&] { confirmed = document.ConfirmClose(); });
    return confirmed;
}

} // namespace

Workspace::Workspace(Station& station, QWidget* parent)
    : QMdiArea(parent), station_(station), windowStyle_(new WindowStyle(this))
{
    setObjectName("workspace");
    setBackground(palette().window().color().darker(108));

    // No frame is reported when the program loses the focus; its document stays the active one.
    connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        auto* document = frame ? qobject_cast<DocumentWindow*>(frame->widget()) : nullptr;
        if (std::ranges::count(documents_, document) > 0)
            SetActive(document);
    });

    auto* titles = new QTimer(this);
    connect(titles, &QTimer::timeout, this, [this] {
        for (DocumentWindow* document : documents_)
            document->UpdateTitle();
    });
    titles->start(TitleRefreshPeriod);
}

Workspace::~Workspace()
{
    // The documents use the workspace, so they go while it is still whole, the newest first.
    disconnect();
    documents_.clear();
    byLastUse_.clear();
    active_ = nullptr;
    while (!subWindowList().isEmpty())
        delete subWindowList().back();
    qDeleteAll(findChildren<QMdiSubWindow*>());
}

void Workspace::Register(DocumentKind kind)
{
    if (kind.recent)
        OnRecent(*kind.recent, [this](const std::string& path) { Open(path); });
    kinds_.push_back(std::move(kind));
}

void Workspace::OnRecent(RecentList list, std::function<void(const std::string&)> use)
{
    recentUses_[list] = std::move(use);
}

bool Workspace::CanOpenRecent(RecentList list) const
{
    return recentUses_.contains(list);
}

void Workspace::OpenRecent(RecentList list, const std::string& path)
{
    try {
        recentUses_.at(list)(path);
    } catch (const platform::Cancelled&) {
        throw;
    } catch (const platform::Error&) {
        station_.Recent(list).Remove(path);
        throw;
    }
}

const DocumentKind* Workspace::Kind(DocumentType type) const
{
    const auto found = std::ranges::find(kinds_, type, &DocumentKind::type);
    return found == kinds_.end() ? nullptr : &*found;
}

ui::FilePrompt Workspace::PromptFor(DocumentType type) const
{
    const DocumentKind* kind = Kind(type);
    if (!kind || kind->extension.empty())
        return {};
    return {.filter = kind->name + " files|*" + ui::ToQt(kind->extension) + "|",
            .start = kind->folder ? kind->folder() : "",
            .defaultExtension = kind->extension.substr(1)};
}

const DocumentKind* Workspace::NamedKindOfFile(const std::string& path) const
{
    const std::uint32_t marker = platform::FileExists(path) ? MarkerOf(path) : 0;
    const DocumentKind* named = nullptr;
    for (const DocumentKind& kind : kinds_) {
        if (!kind.open)
            continue;
        if (marker != 0 && kind.marker == marker)
            return &kind;
        if (!kind.extension.empty() && platform::HasExtension(path, kind.extension))
            named = &kind;
    }
    return named;
}

const DocumentKind* Workspace::KindOfFile(const std::string& path) const
{
    if (const DocumentKind* named = NamedKindOfFile(path))
        return named;
    // A file of no other kind goes to the job, which takes what is no job file as a drawing.
    const DocumentKind* job = Kind(DocumentType::Job);
    return job && job->open ? job : nullptr;
}

DocumentWindow* Workspace::New(DocumentType type)
{
    const DocumentKind* kind = Kind(type);
    if (!kind || !kind->create)
        throw platform::Error("This station cannot create a document of that kind.");
    auto document = kind->create();
    if (!document)
        return nullptr;
    Remember(*document);
    return &Add(std::move(document));
}

DocumentWindow* Workspace::Open(const std::string& path)
{
    if (DocumentWindow* open = Find(path)) {
        Activate(*open);
        return open;
    }
    const DocumentKind* kind = KindOfFile(path);
    if (!kind)
        throw platform::Error(
            msg::FailedToOpenDocument(path + " is of no kind that this program knows."));
    auto document = kind->open(platform::AbsolutePath(path));
    if (!document)
        return nullptr;
    Remember(*document);
    return &Add(std::move(document));
}

DocumentWindow& Workspace::Add(std::unique_ptr<DocumentWindow> owned)
{
    DocumentWindow& document = *owned;
    document.UpdateTitle();
    QMdiSubWindow* frame = addSubWindow(owned.release());
    frame->setStyle(windowStyle_);
    frame->installEventFilter(this);
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &Workspace::Arrange,
            Qt::QueuedConnection);
    if (const DocumentKind* kind = Kind(document.Type()))
        frame->setWindowIcon(ui::LoadIcon(kind->icon));
    // Its Close line would compete with the Close command for the same key.
    for (QAction* line : frame->systemMenu()->actions())
        line->setShortcuts(QList<QKeySequence>());
    documents_.push_back(&document);
    emit DocumentAdded(&document);

    if (tiled_)
        Arrange();
    else
        Place(*frame);
    document.show();
    Activate(document);
    return document;
}

void Workspace::Place(QMdiSubWindow& frame)
{
    const QRect area({0, 0}, maximumViewportSize());
    const QSize size = frame.sizeHint().expandedTo(SmallestNewWindow).boundedTo(area.size());
    const int offset = CascadeStep * static_cast<int>((documents_.size() - 1) % CascadeLength);
    frame.setGeometry(QRect({offset, offset}, size) & area);
}

void Workspace::Tile()
{
    tiled_ = true;
    for (const DocumentWindow* document : documents_) {
        if (FrameOf(*document).isMaximized())
            FrameOf(*document).showNormal();
    }
    Arrange();
}

void Workspace::Cascade()
{
    tiled_ = false;
    cascadeSubWindows();
}

void Workspace::Arrange()
{
    if (!tiled_)
        return;
    std::vector<DocumentWindow*> shown = documents_;
    std::erase_if(shown, [](const auto* each) { return FrameOf(*each).isMinimized(); });
    const auto viewers = std::ranges::stable_partition(
        shown, [](const auto* each) { return each->Type() != DocumentType::Viewer; });

    // Minimised windows line up along the bottom.
    QSize area = viewport()->size();
    if (shown.size() < documents_.size())
        area.rheight() -= windowStyle_->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);

    const QScopedValueRollback arranging(arranging_, true);
    const auto places = ShareArea(area, static_cast<int>(shown.size() - viewers.size()),
                                  static_cast<int>(viewers.size()));
    for (std::size_t index = 0; index < shown.size(); ++index) {
        if (QMdiSubWindow& frame = FrameOf(*shown[index]); !frame.isMaximized())
            frame.setGeometry(places[index]);
    }
}

void Workspace::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    Arrange();
}

bool Workspace::eventFilter(QObject* watched, QEvent* event)
{
    // Once the operator has dragged a window or its edge, all stay where they are put.
    if (qobject_cast<QMdiSubWindow*>(watched)) {
        if (event->type() == QEvent::MouseMove)
            dragging_ = QApplication::mouseButtons().testFlag(Qt::LeftButton);
        else if (event->type() == QEvent::MouseButtonRelease)
            dragging_ = false;
        else if (dragging_ && !arranging_ &&
                 (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            tiled_ = false;
    }
    return QMdiArea::eventFilter(watched, event);
}

void Workspace::Remember(const DocumentWindow& document)
{
    const DocumentKind* kind = Kind(document.Type());
    if (kind && kind->recent && !document.Path().empty())
        station_.Recent(*kind->recent).Add(document.Path());
}

std::vector<DocumentWindow*> Workspace::Documents() const
{
    return documents_;
}

DocumentWindow* Workspace::Current(DocumentType type) const
{
    const auto found = std::ranges::find(byLastUse_, type, &DocumentWindow::Type);
    return found == byLastUse_.end() ? nullptr : *found;
}

DocumentWindow* Workspace::Find(const std::string& path) const
{
    for (DocumentWindow* document : documents_) {
        // A viewer shows a drawing; it does not have that file open as a document.
        if (document->Type() != DocumentType::Viewer && !document->Path().empty() &&
            platform::SamePath(document->Path(), path))
            return document;
    }
    return nullptr;
}

void Workspace::Activate(DocumentWindow& document)
{
    QMdiSubWindow& frame = FrameOf(document);
    if (frame.isMinimized())
        frame.showNormal();
    frame.show();
    setActiveSubWindow(&frame);
    SetActive(&document);
}

void Workspace::Minimise(DocumentWindow& document)
{
    FrameOf(document).showMinimized();
}

void Workspace::Maximise(DocumentWindow& document)
{
    Activate(document);
    FrameOf(document).showMaximized();
}

void Workspace::Flash(DocumentWindow& document)
{
    QMdiSubWindow* frame = &FrameOf(document);
    const DocumentKind* kind = Kind(document.Type());
    const QIcon own = ui::LoadIcon(kind ? kind->icon : "shopfloor");
    for (int step = 0; step < 2 * Flashes; ++step) {
        QTimer::singleShot(step * FlashPeriod, frame, [=] {
            frame->setWindowIcon(step % 2 == 0 ? ui::LoadIcon("info") : own);
        });
    }
}

bool Workspace::Close(DocumentWindow& document)
{
    return FrameOf(document).close();
}

void Workspace::Discard(DocumentWindow& document)
{
    DocumentWindow* const outer = std::exchange(discarding_, &document);
    Close(document);
    discarding_ = outer;
}

bool Workspace::Release(DocumentWindow& document)
{
    if (std::ranges::count(documents_, &document) == 0)
        return true;
    if (&document != discarding_ &&
        (station_.LongOperations().Any() || document.IsBusy() || !Confirmed(document)))
        return false;

    std::erase(documents_, &document);
    std::erase(byLastUse_, &document);
    if (active_ == &document)
        SetActive(byLastUse_.empty() ? nullptr : byLastUse_.front());
    emit DocumentClosed(&document);
    Arrange();
    return true;
}

void Workspace::SetActive(DocumentWindow* document)
{
    if (active_ == document)
        return;
    active_ = document;
    if (document) {
        std::erase(byLastUse_, document);
        byLastUse_.insert(byLastUse_.begin(), document);
    }
    commands_.SetFront(document ? &document->Commands() : nullptr);
    emit ActiveChanged();
    SetStatusText({});
    ClearInfoBar();
    if (document)
        ui::ReportingFailure([document] { document->OnActivated(); });
}

bool Workspace::IsBusy() const
{
    return station_.LongOperations().Any() ||
           std::ranges::any_of(documents_, &DocumentWindow::IsBusy);
}

bool Workspace::CloseAll()
{
    if (IsBusy())
        return false;
    answeredForAll_.emplace();
    const auto forget = qScopeGuard([this] { answeredForAll_.reset(); });
    for (DocumentWindow* document : Documents()) {
        if (std::ranges::count(documents_, document) > 0 && !Confirmed(*document))
            return false;
    }
    while (!documents_.empty())
        Discard(*documents_.back());
    return true;
}

bool Workspace::AnsweredForAll(std::string_view question) const
{
    return answeredForAll_ && answeredForAll_->contains(question);
}

void Workspace::AnswerForAll(std::string_view question)
{
    if (answeredForAll_)
        answeredForAll_->emplace(question);
}

void Workspace::CloseAllUnasked()
{
    const platform::ScopedUnattended unattended;
    while (!documents_.empty()) {
        DocumentWindow& document = *documents_.back();
        if (document.Path().empty())
            ui::ReportingFailure([&] { Rescue(document); });
        Confirmed(document);
        Discard(document);
    }
}

void Workspace::Rescue(DocumentWindow& document)
{
    const DocumentKind* kind = Kind(document.Type());
    if (!document.IsModified() || !kind || !kind->folder)
        return;
    document.SaveTo(platform::FirstFreeName(
        platform::JoinPath(platform::AbsolutePath(kind->folder()),
                           msg::Untitled().text + kind->extension),
        [](const std::string& path) { return platform::FileExists(path); }));
}

void Workspace::SetInfoBar(InfoBar* bar)
{
    infoBar_ = bar;
    bar->setParent(this);
    emit InfoBarSet(bar);
}

void Workspace::ClearInfoBar()
{
    if (infoBar_)
        static_cast<InfoBar&>(*infoBar_).Clear();
}

void Workspace::ShowImageInInfoBar(const records::Image& drawing)
{
    if (!infoBar_ || drawing.FileFormat == records::FileFormat::None)
        return;
    const records::Image* parent = drawing.Parent();
    const records::Image* page =
        parent && parent->ContainerPage() ? parent->ContainerPage() : drawing.ContainerPage();
    static_cast<InfoBar&>(*infoBar_).ShowImageInfo(page ? *page : drawing);
}

void Workspace::ShowItemInInfoBar(const std::string& jobPath)
{
    if (infoBar_)
        static_cast<InfoBar&>(*infoBar_).ShowQueueJobInfo(jobPath);
}

void Workspace::ShowPenViewInInfoBar(PenPalette& palette, QObject& holder)
{
    if (infoBar_)
        static_cast<InfoBar&>(*infoBar_).ShowPenSet(palette, holder);
}

void Workspace::SetInfoBarValue(int pattern)
{
    if (infoBar_)
        static_cast<InfoBar&>(*infoBar_).HighlightPen(pattern);
}

void Workspace::PrintInfoBar()
{
    if (!infoBar_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    shell::PrintInfoBar(static_cast<InfoBar&>(*infoBar_), printer, this);
}

void Workspace::PreviewInfoBar()
{
    if (!infoBar_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    shell::PreviewInfoBar(static_cast<InfoBar&>(*infoBar_), printer, this);
}

} // namespace shopfloor::shell
