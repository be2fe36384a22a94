#include "peers/controller/controller_simulator.h"

#include "controllerlink/job_ticket.h"
#include "controllerlink/settings.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace peers {
namespace {

using namespace controllerlink;

constexpr std::string_view LocalEndpoint = "LocalRpc";

/// The ticket, and then the drawings.
std::vector<std::string_view> SplitJob(std::string_view data)
{
    if (!data.ends_with(JobEndMarker))
        throw platform::FormatError("A job for the controller lacks its end marker.");
    data.remove_suffix(JobEndMarker.size());
    std::vector<std::string_view> parts;
    for (std::size_t end = 0; (end = data.find(JobDataMarker)) != data.npos;) {
        parts.push_back(data.substr(0, end));
        data.remove_prefix(end + JobDataMarker.size());
    }
    parts.push_back(data);
    return parts;
}

std::string JobNameIn(std::string_view ticket)
{
    constexpr std::string_view Keyword = "\nJobName \"";
    const std::size_t start = ticket.find(Keyword);
    if (start == ticket.npos)
        return {};
    ticket.remove_prefix(start + Keyword.size());
    return std::string(ticket.substr(0, ticket.find('"')));
}

std::string NewFolderIn(const std::string& parent)
{
    platform::CreateFolders(parent);
    for (int number = 1;; ++number) {
        std::string folder = platform::JoinPath(parent, fmt::format("{:04}", number));
        if (platform::CreateNewFolder(folder))
            return folder;
    }
}

} // namespace

ControllerSimulator::ControllerSimulator(std::string jobFolder, const ControllerOptions& options,
                                         ControllerPorts ports)
    : jobFolder_(std::move(jobFolder)),
      printer_(options.printer),
      service_(options),
      localServer_(platform::TcpListener::Local(LocalEndpoint),
                   std::bind_front(&ControllerService::Answer, &service_)),
      remoteServer_(platform::TcpListener(ports.rpc),
                    std::bind_front(&ControllerService::Answer, &service_)),
      lpd_(ports.lpd, std::bind_front(&ControllerSimulator::Receive, this))
{}

void ControllerSimulator::Install()
{
    constexpr std::uint32_t PingByTcp = 2;
    StoreControllerPrinterSetting(TextSetting::PrinterName, printer_);
    StoreControllerPrinterSetting(TextSetting::Address, "localhost");
    StoreLpdPort(lpd_.Port());
    ControllerKey().WriteDword("Ping_Method", PingByTcp);
    ControllerKey().WriteDword("Ping_Port", lpd_.Port());
    ControllerKey().WriteDword("JVXDelay", 0);
    monitor_.emplace();
}

std::vector<ReceivedJob> ControllerSimulator::Jobs() const
{
    const std::scoped_lock lock(mutex_);
    return jobs_;
}

void ControllerSimulator::Receive(const LpdDelivery& delivery)
{
    const auto parts = SplitJob(delivery.data);
    ReceivedJob job = {{delivery.queue, delivery.controlFile, delivery.announcedSize, {}},
                       std::string(parts.front()),
                       NewFolderIn(jobFolder_),
                       {}};
    platform::ReplaceFile(platform::JoinPath(job.folder, "ticket.txt"), job.ticket);
    for (const std::string_view image : std::span(parts).subspan(1)) {
        const bool tiff = image.starts_with("II") || image.starts_with("MM");
        const auto name = fmt::format("{}.{}", job.images.size() + 1, tiff ? "tif" : "cal");
        platform::ReplaceFile(job.images.emplace_back(platform::JoinPath(job.folder, name)), image);
    }

    int id = 0;
    service_.Change([&](ControllerState& state) {
        id = state.AddJob(JobNameIn(job.ticket), static_cast<int>(job.images.size()));
    });
    service_.Notify(Notification::NewJob, id);
    const std::scoped_lock lock(mutex_);
    jobs_.push_back(std::move(job));
}

} // namespace peers
