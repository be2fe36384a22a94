// The main program from start-up to shut-down.
#pragma once

#include "platform/message_window.h"
#include "shopfloor/shell/command_line.h"
#include "shopfloor/shell/dde_service.h"
#include "shopfloor/shell/station.h"
#include "shopfloor/shell/ui/main_frame.h"

#include <QObject>

namespace platform::ui {
class Application;
}

namespace shopfloor {

class RemoteCommands;

/// One running copy: the station, its main frame with every feature, and its DDE service.
class CShopFloorApp : public QObject {
public:
    explicit CShopFloorApp(const shell::StationOptions& options = {});
    ~CShopFloorApp() override;

    shell::Station& GetStation() { return station_; }
    shell::MainFrame& Frame() { return frame_; }

    /// Opens what the line names, or a new job when it is empty.
    void ProcessCommandLine(const shell::CommandLine& line);

    /// Makes and initialises the work orders, without which the program cannot run. False when
    /// start-up must end: the operator has been told why, or has cancelled.
    [[nodiscard]] bool StartWorkOrders();

    /// Closes the frame without waiting for an operator, as soon as the work under way allows.
    void Stop();

private:
    /// Opens a document, and adds any other file to the current job.
    void Take(const shell::CommandLineFile& file);
    /// The queues print and write the receipts of their jobs' orders.
    void ConnectQueueReceipts();
    bool IsBusy();
    std::int64_t OnMessage(const platform::WindowMessage& message);

    shell::Station station_;
    shell::MainFrame frame_;
    shell::DdeService dde_;
    std::unique_ptr<RemoteCommands> remote_;
    /// Marks this process as a running copy.
    platform::MessageWindow marker_;
};

/// Runs the program, unless a running copy takes over. Gives the exit code.
int RunShopFloor(platform::ui::Application& application, const std::vector<std::string>& arguments);

} // namespace shopfloor
