// The remote sites list service: a station asks the keeper of the list, and the keeper sends the
// list into the asker's folder with the job-file transfer.
#pragma once

#include "lanlink/connection_server.h"
#include "lanlink/transfer_client.h"
#include "platform/tcp.h"
#include "platform/udp.h"

#include <array>
#include <string>

namespace lanlink {

/// The 272-byte request and reply. Kind and version are big-endian in the request and
/// little-endian in the reply, as the stations already speak it.
struct InfoRecord {
    static constexpr std::size_t StoredSize = 272;
    static constexpr std::uint32_t SendRemoteSites = 4;
    static constexpr std::uint32_t CurrentVersion = 1;

    std::uint32_t kind = SendRemoteSites;
    std::uint32_t version = CurrentVersion;
    int result = 0;
    std::string folder;

    [[nodiscard]] std::array<std::uint8_t, StoredSize> EncodeRequest() const;
    [[nodiscard]] std::array<std::uint8_t, StoredSize> EncodeReply() const;
    /// Every text gets its terminator; a record cut short reads as if the rest were zero.
    [[nodiscard]] static InfoRecord DecodeRequest(platform::ByteView bytes);
    [[nodiscard]] static InfoRecord DecodeReply(platform::ByteView bytes);
};

struct InfoServerOptions {
    platform::Ipv4 address = platform::Ipv4::Any();
    std::uint16_t port = 0;
    /// The file this station serves.
    std::string listFile;
    /// The port of the askers' transfer servers.
    std::uint16_t transferPort = 0;
    std::chrono::milliseconds requestPatience{30'000};
    TransferPatience transfer;
    std::size_t mostConnections = 8;
    std::size_t mostPerPeer = 2;
};

class InfoServer {
public:
    /// Listens at once; throws platform::Error when it cannot.
    explicit InfoServer(InfoServerOptions options);
    InfoServer(const InfoServer&) = delete;
    InfoServer& operator=(const InfoServer&) = delete;
    ~InfoServer() { Stop(); }

    std::uint16_t Port() const { return server_.Port(); }
    void Stop() { server_.Stop(); }

private:
    void Serve(platform::TcpSocket& socket);

    InfoServerOptions options_;
    ConnectionServer server_;
};

/// Asks the info server at `server` and gives the reply's result: 0 when the list was delivered,
/// else a `TransferFailure`, also for a request that could not be made or answered.
[[nodiscard]] int SendInfoRequest(const InfoRecord& request, const TransferTarget& server,
                                  const TransferPatience& patience = {});

} // namespace lanlink
