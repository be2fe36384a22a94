// Stations of the LAN link that share one process: each on a loopback address of its own, with its
// own settings file, a status of the test's making and a clock that only the test moves.
#pragma once

#include "lanlink/link.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/tcp.h"
#include "support/folders.h"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <unistd.h>

namespace lanlink::test {

class FakeStatus final : public StatusSource {
public:
    bool Refresh(StatusArea& area) override
    {
        area = this->area;
        return valid;
    }
    std::optional<records::DeviceStatusBlock> DeviceStatus() override { return block; }
    std::optional<std::string> ControllerPrinterAddress() override { return std::nullopt; }

    StatusArea area{};
    bool valid = true;
    std::optional<records::DeviceStatusBlock> block;
};

/// The stations' ports: not the link's usual ones, which a station of another test in the same
/// machine may hold on every address.
inline constexpr std::uint16_t TransferPort = 17654;
inline constexpr std::uint16_t InfoPort = 17655;

/// A loopback address that no other test process uses: 127.h.l.n from this process's number.
inline platform::Ipv4 LoopbackAddress(std::uint8_t n)
{
    const auto process = static_cast<unsigned>(::getpid());
    return platform::Ipv4::FromParts(
        {127, static_cast<std::uint8_t>(process >> 8), static_cast<std::uint8_t>(process), n});
}

/// A request spoken by hand from `sender`; gives what the server answered before it closed.
inline std::string Speak(platform::Ipv4 server, std::uint16_t port, platform::Ipv4 sender,
                         const std::string& request, std::string_view data = {})
{
    auto socket = platform::TcpSocket::Connect(server.Dotted(), port, std::chrono::seconds(5), 0,
                                               sender.Dotted());
    std::string reply;
    std::array<std::uint8_t, 512> buffer{};
    try {
        // A server that refuses closes without reading on, which may reset the connection.
        socket.Send(request);
        if (!data.empty())
            socket.Send(data);
        socket.FinishSending();
        while (const std::size_t count = socket.Receive(buffer))
            reply.append(reinterpret_cast<const char*>(buffer.data()), count);
    } catch (const platform::Error&) {
    }
    return reply;
}

inline records::StationRecord OwnRecord(const std::string& name)
{
    records::StationRecord own;
    own.Address = records::StationRecord::SenderAddress;
    own.StationName = name;
    own.Folder = "\\\\" + name + "\\D$\\INCOMING\\INCOMING.Q";
    own.ServingFlag = 1;
    return own;
}

inline records::QueueShareRecord Queue(const std::string& name, const std::string& folder,
                                       const std::string& sendPassword = {})
{
    records::QueueShareRecord queue;
    queue.Name = name;
    queue.Folder = folder;
    queue.Level1Password = sendPassword;
    queue.Flags = 0x40;
    return queue;
}

/// Five seconds for every wait of the link's transfers, short enough for a test to see each end.
inline TransferPatience ShortPatience()
{
    return {std::chrono::seconds(5), std::chrono::seconds(5), std::chrono::seconds(5)};
}

/// One station. `extra` goes into its settings file as it stands: what comes before a section of
/// its own falls in the transfer server's section.
class Station {
public:
    Station(const std::string& name, std::uint8_t n, const std::string& extra = {},
            const TransferPatience& patience = ShortPatience())
        : address(LoopbackAddress(n)), folder(::test::Scratch(name).string())
    {
        platform::CreateFolders(folder);
        settings = folder + "/lanlink.ini";
        // The info server's port joins that section of `extra`, if it has one.
        std::string text = fmt::format(
            "[LanLink]\nSleep=3600\n[Vendrask]\nBase={}/base\nNrPort={}\n", folder, TransferPort);
        const std::string info = fmt::format("[InfoServer]\nInfoPort={}\n", InfoPort);
        const std::string_view section = "[InfoServer]\n";
        if (const std::size_t at = extra.find(section); at != std::string::npos)
            text += extra.substr(0, at) + info + extra.substr(at + section.size());
        else
            text += extra + info;
        ::test::WriteScratch(name + "/lanlink.ini", text);
        LinkOptions options;
        options.settingsFile = settings;
        options.bindAddress = address;
        options.status = &status;
        options.ticks = [this] { return ticks.load(); };
        options.patience = patience;
        link = std::make_unique<Link>(options);
        table = link->SetInformation(OwnRecord(name));
    }

    /// The entry in this station's table of `station`'s queue `queue`, once it has been heard.
    std::optional<records::StationRecord> Heard(const std::string& station,
                                                const std::string& queue) const
    {
        for (std::size_t i = 1; i < link->Table().Count(); ++i) {
            auto entry = link->Table().Entry(i);
            if (entry && entry->StationName == station && entry->QueueName == queue)
                return entry;
        }
        return std::nullopt;
    }

    platform::Ipv4 address;
    std::string folder;
    std::string settings;
    FakeStatus status;
    std::atomic<std::uint32_t> ticks{1000};
    std::unique_ptr<Link> link;
    std::uint8_t* table = nullptr;
};

/// Waits up to five seconds for `condition`.
template <class Condition>
bool Eventually(Condition condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace lanlink::test
