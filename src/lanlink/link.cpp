#include "lanlink/link.h"

#include "jobfolders/job_folder.h"
#include "platform/error.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <fmt/format.h>

namespace lanlink {
namespace {

std::uint32_t SteadyTicks()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

Link::Link(LinkOptions options) : options_(std::move(options)), settings_(options_.settingsFile)
{
    if (!options_.ticks)
        options_.ticks = SteadyTicks;
}

std::uint8_t* Link::SetInformation(records::StationRecord own)
{
    own.KindWord = static_cast<std::uint32_t>(records::StationRecord::Kind::QueueAnnouncement);
    if (started_) {
        // A station that cannot take jobs goes on offering none, whatever it is told later.
        if (!transferServer_)
            own.ServingFlag = 0;
        table_.SetOwn(own);
        return table_.Block();
    }

    const AnnounceSettings announce = settings_.ReadAnnounce();
    try {
        socket_ =
            std::make_unique<platform::UdpSocket>(options_.bindAddress, announce.udpPort, true);
    } catch (const platform::SystemError& error) {
        platform::LogInfo(error.what());
        if (error.Code() != EADDRINUSE)
            return nullptr;
    }
    started_ = true;
    // The jobs held open are counted down once a cycle.
    jobs_.SetPatience({.cycle = announce.Cycle()});

    transfer_ = settings_.ReadTransfer();
    jobs_.SetLimits(transfer_.limits);
    destinations_ =
        std::make_unique<Destinations>(transfer_.base, shares_, transfer_.baseTakesJobs);
    ServerOptions server;
    server.address = options_.bindAddress;
    server.port = transfer_.port;
    server.dataPatience = options_.patience.data;
    try {
        transferServer_ = std::make_unique<TransferServer>(server, *destinations_, jobs_);
    } catch (const platform::Error& failure) {
        // Other stations would send it jobs that nobody takes.
        platform::LogWarning(fmt::format(
            "This station cannot take jobs from other stations, so it does not offer them its "
            "queues: its job transfer server did not start ({}). Check that no other program "
            "uses port {} (NrPort in lanlink.ini), then start the program again.",
            failure.what(), transfer_.port));
        own.ServingFlag = 0;
    }
    // Before the announcer starts, so that no queue is offered meanwhile.
    table_.SetOwn(own);

    if (socket_) {
        if (!options_.status)
            throw platform::Error("The LAN link needs a source of the station's status.");
        announcer_ = std::make_unique<Announcer>(*socket_, options_.bindAddress, table_, shares_,
                                                 *options_.status, announce, options_.ticks);
        announcer_->SetAddressLists(settings_.ReadAddressLists());
        if (announce.listenBroadcast)
            listener_ = std::thread([this] {
                platform::Guarded([&] {
                    while (announcer_->ReceiveOne(std::nullopt)) {
                    }
                });
            });
        announcerThread_ = std::thread([this] { Announce(); });
    }

    info_ = settings_.ReadInfo(options_.defaultInfoServer);
    InfoServerOptions infoServer;
    infoServer.address = options_.bindAddress;
    infoServer.port = info_.port;
    infoServer.listFile = platform::ResolvePath(info_.listFile);
    infoServer.transferPort = transfer_.port;
    infoServer.transfer = options_.patience;
    try {
        infoServer_ = std::make_unique<InfoServer>(infoServer);
    } catch (const platform::Error& failure) {
        platform::LogInfo(fmt::format("The remote sites server did not start: {}", failure.what()));
    }
    return table_.Block();
}

void Link::Announce()
{
    platform::Guarded([&] {
        std::unique_lock lock(stopMutex_);
        while (!stopping_) {
            lock.unlock();
            announcer_->Step([&] { jobs_.Age(); });
            lock.lock();
            if (stopped_.wait_for(lock, announcer_->StepLength(), [&] { return stopping_; }))
                break;
            announcer_->AgeTable();
        }
    });
}

void Link::Stop()
{
    {
        const std::scoped_lock lock(stopMutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (announcerThread_.joinable())
        announcerThread_.join();
    if (socket_)
        socket_->Shutdown();
    if (listener_.joinable())
        listener_.join();
    if (infoServer_)
        infoServer_->Stop();
    if (transferServer_)
        transferServer_->Stop();
    // A job still arriving is half a job: it leaves with the link rather than wait, unlocked by
    // the next start, for a queue to print it in part.
    jobs_.DiscardAll();
}

int Link::SetQueueInformation(const records::QueueShareRecord& queue, bool enabled)
{
    if (table_.Own().ServingFlag == 0)
        return 0;
    const QueueShares::Change change = shares_.Set(queue, enabled);
    // What a sender, or this server before the program was ended, left half sent.
    if (change != QueueShares::Change::Refused && !queue.Folder.empty())
        platform::Guarded([&] {
            jobfolders::DiscardStaleJobFolders(
                platform::ResolvePath(queue.Folder),
                [](const std::string& folder, bool removed) {
                    LogHalfJob(folder, "its sender (named by the line that opened it)", removed,
                               "it was locked, half filled, when the station or the program that "
                               "filled it last ended, and a job without its last file is never "
                               "printed");
                },
                [this](const std::string& folder) { return jobs_.Holds(folder); });
        });
    return change == QueueShares::Change::Refused ? 0 : 1;
}

int Link::AddPollAddress(const std::string& host, bool persist)
{
    const auto found = platform::LookUpHost(host);
    if (!found || !announcer_)
        return 0;
    // A station that is listed already counts as added; a full list takes no more.
    const Announcer::PollAdded added = announcer_->AddPollAddress(found->address);
    if (added != Announcer::PollAdded::Added)
        return added == Announcer::PollAdded::Known ? 1 : 0;
    if (persist)
        platform::Guarded([&] { settings_.AddPollHost(found->canonicalName, found->address); });
    return 1;
}

int Link::PollServers(bool broadcastToo)
{
    return announcer_ ? announcer_->PollServers(broadcastToo) : 0;
}

void Link::SetProgress(TransferProgress progress)
{
    const std::scoped_lock lock(progressMutex_);
    progress_ = std::move(progress);
}

int Link::SendFile(const std::optional<std::string>& path, const records::StationRecord& entry,
                   int job)
{
    if (entry.Address == records::StationRecord::Stale)
        return StaleStation;
    if (!records::StationRecord::IsAddress(entry.Address))
        return NotConnected;
    TransferProgress progress;
    {
        const std::scoped_lock lock(progressMutex_);
        progress = progress_;
    }
    const TransferTarget target{AddressOfStored(entry.Address), transfer_.port, entry.Folder,
                                options_.bindAddress};
    return SendJobFile({path, job, true}, target, progress, options_.patience);
}

std::optional<platform::Ipv4> Link::InfoServerAddress(const std::string& host) const
{
    if (!host.empty()) {
        const auto found = platform::LookUpHost(host);
        return found ? std::optional(found->address) : std::nullopt;
    }
    return AddressOfHostValue(info_.server);
}

int Link::SendInfoRequest(const InfoRecord& request, const std::string& host)
{
    const auto server = InfoServerAddress(host);
    if (!server || !destinations_)
        return NotConnected;
    // The keeper answers by sending the list to this station's transfer server, which takes it
    // only from the keeper that was asked, into the folder named, while the answer is awaited.
    destinations_->ExpectDelivery(request.folder, *server);
    const int result = lanlink::SendInfoRequest(
        request, {*server, info_.port, {}, options_.bindAddress}, options_.patience);
    destinations_->ForgetDelivery(request.folder, *server);
    return result;
}

int Link::RequestWebList(const std::string& host, const std::string& folder)
{
    InfoRecord request;
    request.folder = folder;
    return SendInfoRequest(request, host) == 0 ? 1 : 0;
}

} // namespace lanlink
