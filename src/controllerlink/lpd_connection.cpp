#include "controllerlink/lpd_connection.h"

#include "platform/file.h"
#include "platform/log.h"
#include "platform/station.h"

#include <fmt/format.h>

#include <cerrno>

namespace controllerlink {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t Slots = 200;
constexpr auto SilenceLimit = 10s;
constexpr auto SlotLimit = 120s;
constexpr auto DrainLimit = 600s;
constexpr auto FinalAnswerLimit = 5s;

constexpr char ReceiveJob = 2;
constexpr char ReceiveControlFile = 2;
constexpr char ReceiveDataFile = 3;
constexpr std::string_view EndOfFile("\0", 1);

constexpr const char* Caption = "Printing to device";
constexpr const char* SendCaption = "Printing to device failed";
constexpr const char* CloseCaption = "Printer connection error";

bool LpdReadAck(platform::TcpSocket& socket)
{
    std::uint8_t answer[1] = {};
    return socket.ReceiveExactly(answer) && answer[0] == 0;
}

void Request(platform::TcpSocket& socket, std::string_view request)
{
    socket.Send(request);
    if (!LpdReadAck(socket))
        throw platform::Error(fmt::format("{} has refused the job.", socket.Peer()));
}

platform::TcpSocket Announce(const LpdJob& job)
{
    auto socket = platform::TcpSocket::Connect(job.address, job.port, SilenceLimit);
    socket.ResetOnClose(true);
    Request(socket, fmt::format("{}{}\n", ReceiveJob, job.queue));

    const std::string machine = platform::MachineName();
    const std::string host = machine.substr(0, machine.find('.'));
    const std::string file = fmt::format("A{:03}{}", job.number, host);
    const std::string control =
        fmt::format("H{0}\nPPlovidesk\nfdf{1}\nUdf{1}\nN{2}\n", host, file, job.name);
    Request(socket, fmt::format("{}{} cf{}\n", ReceiveControlFile, control.size(), file));
    Request(socket, control + std::string(EndOfFile));
    Request(socket, fmt::format("{}{} df{}\n", ReceiveDataFile, job.dataSize, file));
    return socket;
}

platform::TcpSocket LpdOpen(const LpdJob& job)
{
    try {
        return Announce(job);
    } catch (const platform::Error& failure) {
        platform::LogError(failure.what());
        throw LpdError("Connection to device failed", Caption, failure.Code());
    }
}

} // namespace

LpdConnection::LpdConnection(const LpdJob& job)
    : socket_(LpdOpen(job)), sizeAnnounced_(job.dataSize != 0)
{
    try {
        sender_ = std::jthread([this](std::stop_token stop) { SendQueued(stop); });
    } catch (const std::system_error&) {
        throw LpdError("Printing thread could not start", Caption);
    }
}

void LpdConnection::Write(platform::ByteView bytes)
{
    std::unique_lock lock(mutex_);
    WaitUntilQueued(lock, Slots - 1, SlotLimit);
    blocks_.push_back(platform::ToBytes(bytes));
    changed_.notify_all();
}

void LpdConnection::Finish()
{
    if (sizeAnnounced_)
        WriteText(EndOfFile);
    std::unique_lock lock(mutex_);
    WaitUntilQueued(lock, 0, DrainLimit);

    bool accepted = false;
    try {
        if (!sizeAnnounced_)
            socket_.FinishSending();
        socket_.SetTimeout(FinalAnswerLimit);
        accepted = LpdReadAck(socket_);
    } catch (const platform::Error& failure) {
        throw LpdError(SocketErrorText(failure.Code()), CloseCaption, failure.Code());
    }
    if (!accepted)
        throw LpdError("The printer has not accepted the job.", CloseCaption);
    socket_.ResetOnClose(false);
}

void LpdConnection::WaitUntilQueued(std::unique_lock<std::mutex>& lock, std::size_t atMost,
                                    std::chrono::milliseconds limit)
{
    if (!changed_.wait_for(lock, limit, [&] { return sendError_ || blocks_.size() <= atMost; }))
        throw LpdError("Write to device failed", Caption, ETIMEDOUT);
    if (sendError_)
        throw LpdError(SocketErrorText(*sendError_), SendCaption, *sendError_);
}

void LpdConnection::SendQueued(std::stop_token stop)
{
    std::unique_lock lock(mutex_);
    while (!sendError_ && changed_.wait(lock, stop, [this] { return !blocks_.empty(); }) &&
           !stop.stop_requested()) {
        const platform::Bytes block = std::move(blocks_.front());
        lock.unlock();
        std::optional<int> error;
        try {
            socket_.Send(block);
        } catch (const platform::Error& failure) {
            error = failure.Code();
        }
        lock.lock();
        sendError_ = error;
        blocks_.pop_front();
        changed_.notify_all();
    }
}

void SendFileByLpd(LpdJob job, const std::string& path)
{
    constexpr std::size_t BlockSize = 64 << 10;
    platform::File file(path, platform::OpenMode::Read);
    job.dataSize = file.Size();
    LpdConnection connection(job);
    platform::Bytes block(BlockSize);
    while (const std::size_t count = file.Read(block))
        connection.Write(std::span(block).first(count));
    connection.Finish();
}

const char* SocketErrorText(int error)
{
    switch (error) {
    case EINTR: return "WSAEINTR: Blocking call was aborted";
    case EACCES: return "WSAEACCES:Permission denied";
    case EWOULDBLOCK: return "WSAEWOULDBLOCK: the specified operation would block";
    case ENETDOWN: return "WSAENETDOWN: The network subsystem is down";
    case ENETUNREACH: return "WSAENETUNREACH: No route to remote network";
    case ENETRESET: return "WSAENETRESET: The network connection was lost/reset";
    case ECONNABORTED: return "WSAECONNABORTED: Connection aborted by local machine";
    case EPIPE:
    case ECONNRESET: return "WSAECONNRESET: Connection reset by peer";
    case ETIMEDOUT: return "WSAETIMEDOUT:Connection timed out";
    case ECONNREFUSED: return "WSAECONNREFUSED: Connection refused by peer";
    case EHOSTDOWN: return "WSAEHOSTDOWN: Peer host is down";
    case EHOSTUNREACH: return "WSAEHOSTUNREACH: No route to remote host";
    }
    constexpr int Unspecific[] = {
        EFAULT,       EINVAL,       EMFILE,       EINPROGRESS, EALREADY,        ENOTSOCK,
        EDESTADDRREQ, EMSGSIZE,     EPROTOTYPE,   ENOPROTOOPT, EPROTONOSUPPORT, ESOCKTNOSUPPORT,
        EOPNOTSUPP,   EPFNOSUPPORT, EAFNOSUPPORT, EADDRINUSE,  EADDRNOTAVAIL,   ENOBUFS,
        EISCONN,      ENOTCONN,     ESHUTDOWN,
    };
    return std::ranges::count(Unspecific, error) != 0 ? "Socket error" : "Other socket error";
}

} // namespace controllerlink
