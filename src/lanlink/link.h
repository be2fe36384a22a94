// The whole LAN link of one station: its table of stations, its shared queues, the UDP listener
// and announcer, and the transfer and info servers. Several can run in one process, each on an
// address of its own, as the tests do.
#pragma once

#include "lanlink/announcer.h"
#include "lanlink/destinations.h"
#include "lanlink/info_service.h"
#include "lanlink/open_jobs.h"
#include "lanlink/queue_shares.h"
#include "lanlink/settings.h"
#include "lanlink/station_status.h"
#include "lanlink/station_table.h"
#include "lanlink/transfer_client.h"
#include "lanlink/transfer_server.h"

#include <condition_variable>
#include <memory>
#include <optional>
#include <thread>

namespace lanlink {

struct LinkOptions {
    std::string settingsFile = SettingsFileName;
    /// The address that every socket of the link binds to; any in a station of its own.
    platform::Ipv4 bindAddress = platform::Ipv4::Any();
    StatusSource* status = nullptr;
    /// The tick count; by default milliseconds of the steady clock.
    TickCount ticks;
    /// The remote sites server when the settings name none.
    std::string defaultInfoServer = "localhost";
    TransferPatience patience;
};

class Link {
public:
    explicit Link(LinkOptions options);
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() { Stop(); }

    /// Starts the link with this station's own record and gives the table's stored records. Null
    /// when the UDP port cannot be bound; then nothing is started.
    std::uint8_t* SetInformation(records::StationRecord own);

    /// 1 when the queue was added or replaced.
    int SetQueueInformation(const records::QueueShareRecord& queue, bool enabled);
    int AddPollAddress(const std::string& host, bool persist);
    int PollServers(bool broadcastToo);

    /// A file of a job to the station of a table entry; see SendJobFile.
    int SendFile(const std::optional<std::string>& path, const records::StationRecord& entry,
                 int job);
    void SetProgress(TransferProgress progress);

    /// Asks the keeper of the remote sites list to deliver it into `folder`. 1 when it was.
    int RequestWebList(const std::string& host, const std::string& folder);
    /// The reply's result, or a `TransferFailure`.
    int SendInfoRequest(const InfoRecord& request, const std::string& host);

    StationTable& Table() { return table_; }
    /// Null before SetInformation, or without UDP.
    Announcer* GetAnnouncer() { return announcer_.get(); }
    TransferServer* GetTransferServer() { return transferServer_.get(); }
    InfoServer* GetInfoServer() { return infoServer_.get(); }
    OpenJobs& Jobs() { return jobs_; }

    /// Ends every thread, in order: announcing, listening, then the servers and their connections.
    void Stop();

private:
    void Announce();
    std::optional<platform::Ipv4> InfoServerAddress(const std::string& host) const;

    LinkOptions options_;
    SettingsFile settings_;
    StationTable table_;
    QueueShares shares_;
    OpenJobs jobs_;
    TransferSettings transfer_;
    InfoSettings info_;
    std::unique_ptr<Destinations> destinations_;
    std::unique_ptr<platform::UdpSocket> socket_;
    std::unique_ptr<Announcer> announcer_;
    std::unique_ptr<TransferServer> transferServer_;
    std::unique_ptr<InfoServer> infoServer_;
    std::mutex progressMutex_;
    TransferProgress progress_;

    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    bool started_ = false;
    std::thread listener_;
    std::thread announcerThread_;
};

} // namespace lanlink
