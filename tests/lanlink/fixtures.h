// Stations of the LAN link that share one process: each on a loopback address of its own, with its
// own settings file, a status of the test's making and a clock that only the test moves.
#pragma once

#include "lanlink/link.h"
#include "platform/descriptor.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/tcp.h"
#include "support/folders.h"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <thread>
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

/// How long a test waits for a server's reply: a refusal names its sender by a reverse lookup,
/// which a name service that drops the query answers only when the resolver asks again.
inline constexpr std::chrono::seconds ReplyPatience{30};

/// A request spoken by hand from `sender`, its data sent at once behind it; gives what the server
/// answered before it closed.
inline std::string Speak(platform::Ipv4 server, std::uint16_t port, platform::Ipv4 sender,
                         const std::string& request, std::string_view data = {})
{
    auto socket = platform::TcpSocket::Connect(server.Dotted(), port, std::chrono::seconds(5), 0,
                                               sender.Dotted());
    socket.SetTimeout(ReplyPatience);
    std::string reply;
    std::array<std::uint8_t, 512> buffer{};
    // A server that refuses closes without reading on, which resets the connection, and the send
    // of what it left unread may fail: what it answered before stays to be read all the same.
    try {
        socket.Send(request);
        if (!data.empty())
            socket.Send(data);
        socket.FinishSending();
    } catch (const platform::Error&) {
    }
    try {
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

/// The waits of the link's transfers: a reply as long as ReplyPatience, and the data, which a
/// station's open jobs also take for the silence after which one is dead, long enough that no
/// step of a test on a loaded machine outlasts it.
inline TransferPatience TestPatience()
{
    return {std::chrono::seconds(5), ReplyPatience, std::chrono::seconds(30)};
}

/// One station. `extra` goes into its settings file as it stands: what comes before a section of
/// its own falls in the transfer server's section.
class Station {
public:
    Station(const std::string& name, std::uint8_t n, const std::string& extra = {},
            const TransferPatience& patience = TestPatience())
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

/// Waits for `condition`, up to a minute: what comes in a moment may take seconds on a loaded
/// machine.
template <class Condition>
bool Eventually(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// The process's standard error, carried by a pipe to the test while it lives: what a thread writes
/// there once it cannot open the log, for want of descriptors, is read without taking one.
class StandardErrorPipe {
public:
    StandardErrorPipe()
    {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("Cannot make a pipe for the standard error");
        reading_ = platform::Descriptor(ends[0]);
        writing_ = platform::Descriptor(ends[1]);
        ::fcntl(reading_.Get(), F_SETFL, O_NONBLOCK);
        saved_ = platform::Descriptor(::dup(STDERR_FILENO));
        ::dup2(writing_.Get(), STDERR_FILENO);
    }
    StandardErrorPipe(const StandardErrorPipe&) = delete;
    StandardErrorPipe& operator=(const StandardErrorPipe&) = delete;
    ~StandardErrorPipe() { ::dup2(saved_.Get(), STDERR_FILENO); }

    /// Whether `text` has come, waiting up to a minute for it.
    bool WaitFor(std::string_view text)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (text_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd readable{reading_.Get(), POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
                return false;
            std::array<char, 512> piece{};
            const ssize_t count = ::read(reading_.Get(), piece.data(), piece.size());
            if (count > 0)
                text_.append(piece.data(), static_cast<std::size_t>(count));
        }
        return true;
    }
    /// What has come so far.
    const std::string& Text() const { return text_; }

private:
    platform::Descriptor reading_;
    platform::Descriptor writing_;
    platform::Descriptor saved_;
    std::string text_;
};

} // namespace lanlink::test
