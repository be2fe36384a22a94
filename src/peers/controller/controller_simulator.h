// A printer controller for a station that has none: it answers the RPC interface, takes jobs by
// LPD and keeps their tickets and images, and publishes its status record.
#pragma once

#include "controllerlink/control/status_monitor.h"
#include "jvx/rpc/server.h"
#include "peers/controller/controller_service.h"
#include "peers/controller/lpd_server.h"

namespace peers {

struct ReceivedJob {
    LpdDelivery delivery; ///< Without its data.
    std::string ticket;
    /// Holds "ticket.txt" and the images.
    std::string folder;
    /// The paths of the drawings' rasters, "1.cal" or "1.tif" and so on.
    std::vector<std::string> images;
};

/// For the RPC interface and LPD. 0 takes a free one.
struct ControllerPorts {
    std::uint16_t rpc = 0;
    std::uint16_t lpd = 0;
};

/// The station's own programs reach it as "localhost", whatever its ports.
class ControllerSimulator {
public:
    /// Each job gets a numbered folder in `jobFolder`.
    explicit ControllerSimulator(std::string jobFolder, const ControllerOptions& options = {},
                                 ControllerPorts ports = {});

    /// Makes it the station's controller, as an installation would, and publishes its status.
    void Install();

    ControllerPorts Ports() const { return {remoteServer_.Port(), lpd_.Port()}; }
    ControllerService& Service() { return service_; }
    void SetFault(LpdFault fault) { lpd_.SetFault(fault); }
    [[nodiscard]] std::vector<ReceivedJob> Jobs() const;

private:
    void Receive(const LpdDelivery& delivery);

    std::string jobFolder_;
    std::string printer_;
    mutable std::mutex mutex_;
    std::vector<ReceivedJob> jobs_;
    ControllerService service_;
    jvx::rpc::Server localServer_;
    jvx::rpc::Server remoteServer_;
    LpdServer lpd_;
    std::optional<controllerlink::StatusMonitor> monitor_;
};

} // namespace peers
