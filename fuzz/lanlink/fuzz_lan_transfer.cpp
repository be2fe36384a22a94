// Whole sessions of the job-file transfer, as a peer station may send them: each part of the input
// between record separators is one connection. Whatever the requests name, nothing is written
// outside the folders that the server offers.
#include "lanlink/destinations.h"
#include "lanlink/open_jobs.h"
#include "lanlink/transfer_server.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/tcp.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using namespace lanlink;

/// Aborts for any file below `root` that lies outside the offered folders.
void CheckInside(const fs::path& root, const std::vector<fs::path>& offered)
{
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory())
            continue;
        const bool inside = std::ranges::any_of(offered, [&](const fs::path& folder) {
            const auto relative = entry.path().lexically_relative(folder);
            return !relative.empty() && *relative.begin() != "..";
        });
        if (!inside)
            std::abort();
    }
}

/// A transfer server of its own for each input, which offers its base folder and one shared queue.
void TransferSessions(std::string_view sessions)
{
    const platform::TemporaryPath work =
        platform::TemporaryPath::NewFolder(fs::temp_directory_path().string());
    const fs::path root = work.Path();
    const fs::path base = root / "base";
    const fs::path queue = root / "queue";
    platform::CreateFolders(queue.string());
    records::QueueShareRecord shared;
    shared.Name = "Plots";
    shared.Folder = queue.string();
    shared.Flags = 0x40;
    QueueShares shares;
    shares.Set(shared, true);
    Destinations destinations(base.string(), shares);
    OpenJobs jobs;
    ServerOptions options;
    options.address = platform::Ipv4::Loopback();
    options.requestPatience = std::chrono::milliseconds(500);
    options.dataPatience = std::chrono::milliseconds(500);
    {
        TransferServer server(options, destinations, jobs);
        int connections = 0;
        for (std::size_t at = 0; at <= sessions.size() && connections < 8; ++connections) {
            const std::size_t end = std::min(sessions.find('\x1e', at), sessions.size());
            try {
                auto socket = platform::TcpSocket::Connect("127.0.0.1", server.Port(),
                                                           std::chrono::seconds(5));
                socket.SetTimeout(std::chrono::seconds(5));
                socket.Send(sessions.substr(at, end - at));
                socket.FinishSending();
                std::array<std::uint8_t, 512> reply{};
                while (socket.Receive(reply) != 0) {
                }
            } catch (const platform::Error&) {
                // a refusal may reset the connection
            }
            at = end + 1;
        }
    }
    CheckInside(root, {base, queue});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TransferSessions({reinterpret_cast<const char*>(data), size});
    return 0;
}
