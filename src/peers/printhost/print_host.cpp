#include "peers/printhost/print_host.h"

#include "peers/printhost/scanner_page.h"
#include "peers/printhost/sets_page.h"
#include "platform/named_objects.h"
#include "platform/station.h"
#include "platform/ui/boxes.h"
#include "platform/ui/icons.h"
#include "platform/ui/modal.h"
#include "plotengine/print/engine_options.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QSocketNotifier>

namespace peers {

namespace ui = platform::ui;

PrintHost::PrintHost(const HostOptions& options)
    : engine_(options.engine),
      messages_([this](const platform::WindowMessage& message) { return OnMessage(message); }),
      sets_(new SetsPage(engine_))
{
    setObjectName("printHost");
    setWindowTitle("Print host");
    setWindowIcon(ui::LoadIcon("plotter"));
    addTab(sets_, ui::LoadIcon("print"), "&Sets");
    resize(760, 380);

    // Two engines would each take half of a set's commands.
    platform::NamedMutex starting("PrintHostStartUp");
    const std::scoped_lock oneAtATime(starting);
    if (platform::FindWindowByTag(platform::PrintHostTag) ||
        platform::FindWindowByTag(platform::AlternativeEngineTag))
        throw platform::Error("The print host is running already.");

    plotengine::PrinterStartRecord start;
    start.swapFolder = platform::TempFolder();
    start.pictureFolder = platform::ProgramFolder();
    start.device = plotengine::PlotterDevice::Open();
    start.deviceInterface = options.output;
    start.window = this;
    start.windowId = messages_.Id();
    if (engine_.PrinterStart(&start, options.accounting) == nullptr)
        throw platform::Error("The print engine did not start. The station's log says why.");

    if (std::optional<plotengine::SCANNER_CONTEXT> context = options.scanner) {
        context->device = start.device;
        context->hostWindow = messages_.Id();
        if (!context->device || engine_.ScannerStart(&*context, 0) == nullptr) {
            EndEngine();
            throw platform::Error("The scanner did not start. Check that the device is there.");
        }
        addTab(scanner_ = new ScannerPage(engine_), ui::LoadIcon("scan"), "S&canner");
    }

    Listen(messages_);
    markerNotifier_ = Listen(marker_.emplace([](const platform::WindowMessage&) { return 0; },
                                             options.output == records::Destination::NetworkPlotter
                                                 ? platform::AlternativeEngineTag
                                                 : platform::PrintHostTag));
    connect(this, &QTabWidget::currentChanged, this, &PrintHost::Refresh);
    connect(&clock_, &QTimer::timeout, this, &PrintHost::Refresh);
    if (ui::OperatorPresent())
        clock_.start(std::chrono::seconds(1));
}

PrintHost::~PrintHost()
{
    disconnect(this, &QTabWidget::currentChanged, this, nullptr);
    if (stopper_.joinable())
        stopper_.join();
    else
        EndEngine();
}

QSocketNotifier* PrintHost::Listen(platform::MessageWindow& window)
{
    auto* notifier = new QSocketNotifier(window.ReadyDescriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [&window] { window.Dispatch(); });
    return notifier;
}

std::int64_t PrintHost::OnMessage(const platform::WindowMessage& message)
{
    if (message.message == plotengine::SheetDoneMessage)
        engine_.PrinterIdle(nullptr);
    else if (message.message == plotengine::ScanEndedMessage)
        QApplication::beep();
    Refresh();
    return 0;
}

void PrintHost::Refresh()
{
    // While the engine ends, its list of sets goes away.
    if (stopper_.joinable())
        return;
    sets_->Refresh();
    if (scanner_ != nullptr && scanner_->isVisible())
        scanner_->Refresh();
}

void PrintHost::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Refresh();
    if (sets_->SetCount() == 0 || !ui::OperatorPresent() ||
        ui::ShowBox({"The sets in the list have not been printed. End the print host all the same?",
                     platform::Buttons::YesNo,
                     platform::Icon::Question,
                     {},
                     1},
                    this) == platform::Answer::Yes)
        Stop();
}

void PrintHost::Stop()
{
    if (stopper_.joinable())
        return;
    delete markerNotifier_;
    marker_.reset();
    ui::SetOperatorPresent(false);
    // The engine's threads may be waiting for answers.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QDialog*>(window); box != nullptr && box->isModal())
            box->reject();
    }
    stopper_ = std::thread([this] {
        EndEngine();
        QMetaObject::invokeMethod(this, &PrintHost::Stopped, Qt::QueuedConnection);
    });
}

void PrintHost::EndEngine() const
{
    engine_.ScannerExit(nullptr);
    engine_.PrinterExit(nullptr);
}

} // namespace peers
