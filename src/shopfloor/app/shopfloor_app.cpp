#include "shopfloor/app/shopfloor_app.h"

#include "platform/error.h"
#include "platform/messenger.h"
#include "platform/text.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "plotengine/device/plotter_device.h"
#include "shopfloor/app/features.h"
#include "shopfloor/app/message_listening.h"
#include "shopfloor/app/remote_commands.h"
#include "shopfloor/jobs/ui/job_feature.h"
#include "shopfloor/jobs/ui/job_window.h"
#include "shopfloor/queues/ui/queue_feature.h"
#include "shopfloor/shell/single_instance.h"
#include "shopfloor/shell/station_services.h"
#include "shopfloor/shell/ui/logo_window.h"
#include "shopfloor/workorders/ui/work_order_feature.h"

#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <mutex>

namespace shopfloor {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

constexpr auto StopRetryPause = 50ms;
constexpr auto LongestStartUp = 30s;

shell::DeviceProbe ProbeDevice()
{
    const auto device = plotengine::PlotterDevice::Open();
    if (!device)
        return {};
    // The device client calls a device that answers no probe `Xerox`; here it has no kind.
    const bool answered = device->Level() != records::Destination::Xerox;
    return {true, answered ? device->Level() : records::Destination::None};
}

int StartAndRun(ui::Application& application, const shell::CommandLine& line)
{
    // Of two copies that start together, the second must find the first.
    platform::NamedMutex starting("ShopFloorStartUp");
    std::unique_lock oneAtATime(starting, std::chrono::milliseconds(LongestStartUp));
    if (oneAtATime && platform::FindWindowByTag(platform::MainFrameTag))
        oneAtATime.unlock();

    // Told to stop while start-up asks something, the question is withdrawn, the later ones answer
    // themselves, and the start ends.
    bool stopped = false;
    const auto stopStarting =
        QObject::connect(&application, &ui::Application::StopRequested, [&stopped] {
            stopped = true;
            ui::SetOperatorPresent(false);
            platform::SetUnattended(true);
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });

    const shell::StartKind start = shell::MeetRunningCopy(line);
    if (start == shell::StartKind::HandedOver || stopped)
        return EXIT_SUCCESS;
    if (start == shell::StartKind::HandOverFailed)
        return EXIT_FAILURE;

    CShopFloorApp app(
        {.instance = start == shell::StartKind::SecondCopy ? Instance::Second : Instance::Only,
         .device = ProbeDevice(),
         .alwaysUnattended = !ui::OperatorPresent(),
         .lanLinkLibrary = shell::LanLink::LibraryName});
    if (oneAtATime)
        oneAtATime.unlock();
    // A copy that starts while this one asks for a folder hands its files over to this one.
    const bool started = app.StartWorkOrders();
    QObject::disconnect(stopStarting);
    if (stopped)
        return EXIT_SUCCESS;
    if (!started)
        return EXIT_FAILURE;

    QObject::connect(&application, &ui::Application::StopRequested, &app, &CShopFloorApp::Stop);
    QObject::connect(
        &app.Frame(), &shell::MainFrame::Closed, &app, [] { QCoreApplication::exit(); },
        Qt::QueuedConnection);
    app.Frame().ShowAsLastTime();
    if (line.empty)
        shell::ShowLogoWindow(app.Frame());
    QTimer::singleShot(0, &app, [&] {
        ui::ReportingFailure([] { shell::CheckDiskSpace(); });
        app.ProcessCommandLine(line);
    });

    application.setQuitOnLastWindowClosed(false);
    application.exec();
    app.GetStation().SaveAtExit();
    return EXIT_SUCCESS;
}

} // namespace

CShopFloorApp::CShopFloorApp(const shell::StationOptions& options)
    : station_(options),
      frame_(station_),
      dde_([this] { return IsBusy(); }),
      marker_([this](const platform::WindowMessage& message) { return OnMessage(message); },
              platform::MainFrameTag)
{
    InstallFeatures(frame_.GetWorkspace());
    queues::QueueFeature::Of(frame_.GetWorkspace()).Context().Announce =
        [this](const records::QueueShareRecord& queue, bool enable) {
            if (const shell::LanLink* lan = station_.Lan())
                lan->AnnounceQueue(queue, enable);
        };
    ConnectQueueReceipts();
    remote_ = std::make_unique<RemoteCommands>(dde_, frame_.GetWorkspace());
    connect(&frame_, &shell::MainFrame::FilesDropped, this, [this](const QStringList& paths) {
        if (IsBusy())
            return;
        for (const QString& path : paths)
            Take({.path = ui::FromQt(path)});
    });
    // A workflow program does not expect a request to be refused because a queue is printing, and
    // may never send it again: it waits its turn, as it would in a busy window's queue.
    Listen(dde_.Window(), frame_, [this] { return frame_.GetWorkspace().IsBusy(); });
    Listen(marker_, frame_);
}

CShopFloorApp::~CShopFloorApp() = default;

void CShopFloorApp::ProcessCommandLine(const shell::CommandLine& line)
{
    if (line.empty)
        jobs::JobFeature::Of(frame_.GetWorkspace()).GetCurrentJobView();

    // The drawings go into a job of their own, not into one that the same line opens.
    QPointer<shell::DocumentWindow> target;
    for (const shell::CommandLineFile& file : line.files) {
        if (!shell::IsDocumentPath(file.path)) {
            if (!target)
                target = frame_.GetWorkspace().New(shell::DocumentType::Job);
            frame_.GetWorkspace().Activate(*target);
        }
        Take(file);
    }
    // The job holds only what the command line named, which stays where it is: there is nothing
    // to save until the operator changes it.
    if (auto* job = qobject_cast<jobs::JobWindow*>(target.data()))
        job->GetJob().SetModified(false);
    if (!line.unreadable.empty())
        platform::Tell("These files cannot be read:\n\n" + platform::Join(line.unreadable, "\n"));
}

void CShopFloorApp::Take(const shell::CommandLineFile& file)
{
    shell::Workspace& workspace = frame_.GetWorkspace();
    ui::ReportingFailure([&] {
        if (!shell::IsDocumentPath(file.path))
            jobs::JobFeature::Of(workspace).AddFileToCurrentJob(file.path);
        else if (auto* document = workspace.Open(file.path); document && file.minimise)
            workspace.Minimise(*document);
    });
}

void CShopFloorApp::ConnectQueueReceipts()
{
    shell::Workspace& workspace = frame_.GetWorkspace();
    workorders::ui::WorkOrderFeature& workOrders = workorders::ui::WorkOrderFeature::Of(workspace);
    queues::QueueContext& queues = queues::QueueFeature::Of(workspace).Context();
    workorders::ConnectQueueReceipts(workOrders.Objects(), queues);
    workorders::ConnectQueueListing(workOrders.Definitions(), queues);
}

bool CShopFloorApp::StartWorkOrders()
{
    return workorders::ui::WorkOrderFeature::Of(frame_.GetWorkspace())
        .StartUp(static_cast<std::uint32_t>(frame_.winId()));
}

void CShopFloorApp::Stop()
{
    ui::SetOperatorPresent(false);
    platform::SetUnattended(true);
    shell::Workspace& workspace = frame_.GetWorkspace();

    // A dialog's caller, and long work, must have returned before their windows go.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog)
        dialog->reject();
    if (dialog || workspace.IsBusy()) {
        QTimer::singleShot(StopRetryPause, this, &CShopFloorApp::Stop);
        return;
    }
    workspace.CloseAllUnasked();
    frame_.close();
}

bool CShopFloorApp::IsBusy()
{
    return QApplication::activeModalWidget() || frame_.GetWorkspace().IsBusy();
}

std::int64_t CShopFloorApp::OnMessage(const platform::WindowMessage& message)
{
    if (message.message == shell::ComeToFrontMessage) {
        frame_.setWindowState(frame_.windowState() & ~Qt::WindowMinimized);
        frame_.raise();
        frame_.activateWindow();
    }
    return 0;
}

int RunShopFloor(ui::Application& application, const std::vector<std::string>& arguments)
{
    try {
        return StartAndRun(application, shell::ParseCommandLine(arguments));
    } catch (...) {
        const platform::Message failure = platform::CurrentFailure();
        std::fprintf(stderr, "%s\n", failure.text.c_str());
        platform::Show({.message = failure, .icon = platform::Icon::Error, .caption = "Error"});
        return EXIT_FAILURE;
    }
}

} // namespace shopfloor
