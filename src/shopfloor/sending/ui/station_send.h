// Sends a job to another station on a thread of its own, so that the windows stay live. The
// progress window shows the files on their way; while the station takes no byte and gives no
// answer, the transfer wait window says so, and the operator can stop waiting.
#pragma once

#include "shopfloor/delivery/delivery.h"

#include <chrono>
#include <list>
#include <memory>
#include <thread>

class QWidget;

namespace shopfloor::sending {

class StationSend {
public:
    /// How long nothing may move before the wait window names the station that does not answer.
    static constexpr std::chrono::milliseconds DefaultStall{3000};

    explicit StationSend(std::chrono::milliseconds stall = DefaultStall) : stall_(stall) {}
    StationSend(const StationSend&) = delete;
    StationSend& operator=(const StationSend&) = delete;
    /// Waits for the sends that were stopped while the link still waited for the station, with a
    /// window that says so.
    ~StationSend();

    /// As delivery::SendJobToLanServer; `jobPath` is what the wait window shows, `jobName` what the
    /// log calls the job (its window's title). A send that the operator stops ends here at once as
    /// cancelled: its thread finishes on its own when the link gives up, and has the job dropped on
    /// the station if it had begun there.
    [[nodiscard]] delivery::LanSendResult
    Send(QWidget* owner, std::unique_ptr<delivery::JobPackage> package, delivery::SendFile send,
         const std::string& station, const std::string& folder, const std::string& jobPath,
         const std::string& jobName);

private:
    struct Transfer;

    struct Worker {
        std::shared_ptr<Transfer> transfer;
        std::jthread thread;
    };

    std::chrono::milliseconds stall_;
    std::list<Worker> workers_;
};

} // namespace shopfloor::sending
