#include "platform/device.h"

#include "platform/local_address.h"
#include "platform/posix.h"

#include <fmt/format.h>

#include <atomic>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

using posix::LocalAddress;
using posix::PeerIsThisUser;

// A request is the code and the buffer; an answer is the count returned, or -1, and the buffer.
constexpr std::size_t LargestPacket = sizeof(std::uint32_t) + LargestControlBuffer;
constexpr std::int32_t CallFailed = -1;
constexpr std::chrono::minutes LongestCall{2};

LocalAddress AddressOf(const std::string& device)
{
    return LocalAddress(posix::StationSocketName("device/" + device));
}

Descriptor NewSocket()
{
    return Descriptor(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
}

bool SendPacket(int socket, ByteView packet)
{
    return posix::Retry([&] {
               return send(socket, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
           }) == std::ssize(packet);
}

std::optional<Bytes> ReceivePacket(int socket)
{
    Bytes packet(LargestPacket);
    const ssize_t size =
        posix::Retry([&] { return recv(socket, packet.data(), packet.size(), 0); });
    if (size < static_cast<ssize_t>(sizeof(std::uint32_t)))
        return std::nullopt;
    packet.resize(size);
    return packet;
}

std::string MemoryName(const std::string& device, std::uint32_t handle)
{
    return fmt::format("{} memory {}", device, handle);
}

/// Callers may still hold the memory of an earlier server, so numbers do not start over.
std::uint32_t NewHandle()
{
    constexpr std::uint32_t Lowest = 0x10000;
    static std::atomic<std::uint32_t> next = Lowest + std::random_device()() / 4;
    return next++;
}

} // namespace

std::unique_ptr<Device> Device::Open(const std::string& name)
{
    Descriptor socket = NewSocket();
    const LocalAddress address = AddressOf(name);
    if (connect(socket.Get(), address.Generic(), address.length) != 0 ||
        !PeerIsThisUser(socket.Get()))
        return nullptr;
    return std::unique_ptr<Device>(new Device(name, std::move(socket)));
}

std::optional<std::string> Device::ServerProgram() const
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (!socket_ || getsockopt(socket_.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return std::nullopt;
    std::error_code failure;
    const auto program =
        std::filesystem::read_symlink("/proc/" + std::to_string(peer.pid) + "/exe", failure);
    if (failure)
        return std::nullopt;
    return program.string();
}

std::optional<std::size_t> Device::Control(std::uint32_t code, ByteSpan buffer)
{
    const std::scoped_lock lock(mutex_);
    if (!socket_ || buffer.size() > LargestControlBuffer)
        return std::nullopt;

    std::optional<Bytes> answer;
    if (SendPacket(socket_.Get(), ByteWriter().U32(code).Put(buffer).View()) &&
        posix::WaitFor(socket_.Get(), POLLIN, posix::Deadline(LongestCall)))
        answer = ReceivePacket(socket_.Get());
    if (!answer) {
        // A late answer would be taken for that of the next call.
        socket_.Close();
        return std::nullopt;
    }

    ByteReader reader(*answer);
    const std::int32_t count = reader.I32();
    if (count < 0 || std::cmp_greater(count, std::min(buffer.size(), reader.Remaining())))
        return std::nullopt;
    std::ranges::copy(reader.Take(count), buffer.begin());
    return count;
}

std::optional<SharedMemory> Device::Memory(std::uint32_t handle) const
{
    return SharedMemory::OpenExisting(MemoryName(name_, handle));
}

DeviceServer::DeviceServer(const std::string& name, DeviceDriver& driver)
    : driver_(driver), listener_(NewSocket()), stop_(eventfd(0, EFD_CLOEXEC))
{
    const LocalAddress address = AddressOf(name);
    if (!stop_ || bind(listener_.Get(), address.Generic(), address.length) != 0 ||
        listen(listener_.Get(), SOMAXCONN) != 0)
        posix::ThrowErrno("serve the device", name);
    thread_ = std::thread(&DeviceServer::Serve, this);
}

DeviceServer::~DeviceServer()
{
    eventfd_write(stop_.Get(), 1);
    thread_.join();
}

void DeviceServer::Serve()
{
    std::vector<Descriptor> openers;
    for (;;) {
        std::vector<pollfd> watched;
        for (const Descriptor& opener : openers)
            watched.push_back({opener.Get(), POLLIN, 0});
        watched.push_back({listener_.Get(), POLLIN, 0});
        watched.push_back({stop_.Get(), POLLIN, 0});
        if (posix::Retry([&] { return poll(watched.data(), watched.size(), -1); }) < 0 ||
            watched.back().revents != 0)
            return;

        for (std::size_t i = 0; i < openers.size(); ++i) {
            if (watched[i].revents != 0 && !Answer(openers[i].Get())) {
                driver_.Closed(openers[i].Get());
                openers[i].Close();
            }
        }
        if (watched[openers.size()].revents != 0) {
            Descriptor opener(accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (opener && PeerIsThisUser(opener.Get()))
                openers.push_back(std::move(opener));
        }
        std::erase_if(openers, [](const Descriptor& opener) { return !opener; });
    }
}

bool DeviceServer::Answer(int opener)
{
    const std::optional<Bytes> request = ReceivePacket(opener);
    if (!request)
        return false;
    ByteReader reader(*request);
    const std::uint32_t code = reader.U32();
    Bytes buffer = ToBytes(reader.Rest());
    const std::int32_t count = Guarded(CallFailed, [&] {
        const std::optional<std::size_t> returned = driver_.Control(opener, code, buffer);
        return returned ? static_cast<std::int32_t>(*returned) : CallFailed;
    });
    return SendPacket(opener, ByteWriter().I32(count).Put(buffer).View());
}

DeviceMemory::DeviceMemory(const std::string& device, std::size_t size)
    : handle(NewHandle()), block(MemoryName(device, handle), size)
{}

} // namespace platform
