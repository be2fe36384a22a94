#include "lanlink/transfer_client.h"

#include "lanlink/connection_server.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/tcp.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace lanlink {
namespace {

constexpr std::size_t PieceSize = 256 * 1024;
constexpr std::size_t LongestReply = 100;

class Failed {
public:
    explicit Failed(int code) : code(code) {}
    int code;
};

/// Whether the one who sends still wants to, asked while the server keeps it waiting.
using StillWanted = std::function<bool()>;

/// Runs `step`, and turns what it throws into `code`.
template <class Step>
auto Attempt(int code, Step step)
{
    try {
        return step();
    } catch (const platform::Error&) {
        throw Failed(code);
    }
}

/// Waits until `ready` holds for a step, asking `stillWanted` after every step in which it did not,
/// so that a silent or stuck server can be given up at once; false once `end` has passed.
template <class Ready>
bool Await(std::chrono::steady_clock::time_point end, const StillWanted& stillWanted, Ready ready)
{
    constexpr std::chrono::milliseconds Step{250};
    while (true) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero())
            return false;
        if (ready(std::min(left, Step)))
            return true;
        if (stillWanted && !stillWanted())
            throw Failed(Cancelled);
    }
}

/// Waits until the server has sent something or closed.
bool AwaitServer(const platform::TcpSocket& socket, std::chrono::steady_clock::time_point end,
                 const StillWanted& stillWanted)
{
    return Await(end, stillWanted,
                 [&](std::chrono::milliseconds step) { return socket.WaitReadable(step); });
}

/// Sends `bytes`, giving up when the server takes none of them for `patience`. Counts what went in
/// `sent`, and asks `stillWanted` after every step.
void SendBytes(platform::TcpSocket& socket, platform::ByteView bytes,
               std::chrono::milliseconds patience, const StillWanted& stillWanted,
               std::uint64_t& sent)
{
    const auto writable = [&](std::chrono::milliseconds step) { return socket.WaitWritable(step); };
    while (!bytes.empty()) {
        if (!Await(std::chrono::steady_clock::now() + patience, stillWanted, writable))
            throw Failed(SendFailed);
        const std::size_t taken = Attempt(SendFailed, [&] { return socket.SendSome(bytes); });
        bytes = bytes.subspan(taken);
        sent += taken;
        if (stillWanted && !stillWanted())
            throw Failed(Cancelled);
    }
}

/// Of the `sent` bytes of the file, those that the server has acknowledged: what the system still
/// holds unacknowledged is the file's tail, and the end of sending. All when the system cannot say.
std::uint64_t Acknowledged(const platform::TcpSocket& socket, std::uint64_t sent)
{
    return sent - std::min(sent, socket.Unacknowledged().value_or(0));
}

/// Waits for the server to end the connection once it has all of the file and its end, for as long
/// as it acknowledges more of them in each `patience`. True for its orderly end after it has
/// acknowledged every byte: an end in order with bytes still unacknowledged is a file cut short,
/// however the server ended it.
bool AwaitServersEnd(platform::TcpSocket& socket, std::chrono::milliseconds patience,
                     const StillWanted& stillWanted)
{
    const auto unacknowledged = [&] { return socket.Unacknowledged().value_or(0); };
    std::uint64_t left = unacknowledged();
    auto end = std::chrono::steady_clock::now() + patience;
    const auto readable = [&](std::chrono::milliseconds step) {
        if (socket.WaitReadable(step))
            return true;
        if (const std::uint64_t now = unacknowledged(); now < left) {
            left = now;
            end = std::chrono::steady_clock::now() + patience;
        }
        return false;
    };
    while (!Await(end, stillWanted, readable)) {
        if (std::chrono::steady_clock::now() >= end)
            throw Failed(NoReply);
    }
    std::uint8_t ignored = 0;
    if (socket.Receive({&ignored, 1}) != 0)
        return false; // the server says something where it has nothing to say
    return socket.Unacknowledged().value_or(0) == 0;
}

/// The reply line, up to its line feed; none when nothing came in time.
std::optional<std::string> ReceiveReply(platform::TcpSocket& socket,
                                        std::chrono::milliseconds patience,
                                        const StillWanted& stillWanted)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    const Deadline deadline(patience);
    std::string reply;
    std::uint8_t byte = 0;
    while (reply.size() < LongestReply && AwaitServer(socket, end, stillWanted) &&
           deadline.Receive(socket, {&byte, 1}) == 1) {
        reply.push_back(static_cast<char>(byte));
        if (byte == '\n')
            break;
    }
    if (reply.empty())
        return std::nullopt;
    return reply;
}

/// Sends as SendJobFile does, and names in `opened` the job that a LOCK opened, from the server's
/// reply on.
int Send(const TransferOrder& order, const TransferTarget& target, const TransferProgress& progress,
         const TransferPatience& patience, std::optional<int>& opened)
{
    std::optional<platform::File> file;
    std::uint64_t size = 0;
    if (order.path) {
        file = platform::File::TryOpen(*order.path, platform::OpenMode::Read);
        if (!file)
            return FileNotOpened;
        size = Attempt(FileNotOpened, [&] { return file->Size(); });
    }
    if (WhyNotSendable(order, size, target.folder))
        return FileNotOpened;
    const TransferRequest request = RequestFor(order, size, target.folder);
    const std::string line = FormatTransferRequest(request);

    auto socket = Attempt(NotConnected, [&] {
        try {
            const bool anyAddress = target.from == platform::Ipv4::Any();
            return platform::TcpSocket::Connect(target.address.Dotted(), target.port,
                                                patience.connect, 0,
                                                anyAddress ? std::string() : target.from.Dotted());
        } catch (const platform::SystemError& error) {
            if (error.Code() == EMFILE || error.Code() == ENFILE || error.Code() == ENOBUFS)
                throw Failed(NoSocket);
            throw;
        }
    });
    socket.SetTimeout(patience.reply);
    Attempt(SendFailed, [&] { socket.Send(line); });
    if (!file)
        return 0;

    // Asked again with what the server has taken so far, while it keeps the sender waiting.
    std::uint64_t sent = 0;
    const StillWanted stillWanted = [&] {
        return !progress || progress(*order.path, Acknowledged(socket, sent), request.size);
    };
    const auto reply =
        Attempt(NoReply, [&] { return ReceiveReply(socket, patience.reply, stillWanted); });
    if (!reply)
        return NoReply;
    const auto job = ReplyJobNumber(*reply);
    if (!job)
        return Refused;
    if (request.command == TransferCommand::Lock)
        opened = job;

    socket.SetTimeout(patience.data);
    // A cancel or failure from here on resets the connection, so that the server drops the file.
    socket.ResetOnClose(true);
    if (!stillWanted())
        return Cancelled;
    std::vector<std::uint8_t> piece(PieceSize);
    while (true) {
        const std::size_t count = Attempt(SendFailed, [&] { return file->Read(piece); });
        if (count == 0)
            break;
        // A stuck piece asks too whether it is still wanted, so that a stop lets go at once.
        SendBytes(socket, platform::ByteView(piece).first(count), patience.data, stillWanted, sent);
    }
    // The server ends in order once the file is whole under its name, and resets when it is not.
    Attempt(SendFailed, [&] { socket.FinishSending(); });
    try {
        if (!AwaitServersEnd(socket, patience.data, stillWanted))
            return SendFailed;
    } catch (const platform::SystemError& error) {
        return error.Code() == ETIMEDOUT ? NoReply : SendFailed;
    } catch (const platform::Error&) {
        return SendFailed;
    }
    socket.ResetOnClose(false);
    // The whole has arrived, which the last report, made before the server acknowledged it, may
    // not have said; a cancel now comes too late for this file.
    if (progress)
        (void)progress(*order.path, sent, request.size);
    return order.withJob ? *job : 0;
}

} // namespace

int SendJobFile(const TransferOrder& order, const TransferTarget& target,
                const TransferProgress& progress, const TransferPatience& patience)
{
    std::optional<int> opened;
    int result = 0;
    try {
        result = Send(order, target, progress, patience, opened);
    } catch (const Failed& failure) {
        result = failure.code;
    }
    // The caller gets the failure, not the number of the job that the server opened for the file:
    // only here can that job be dropped, so that it holds no room there until its patience ends.
    if (result < 0 && opened)
        (void)SendJobFile({std::nullopt, *opened, true}, target, {}, patience);
    return result;
}

} // namespace lanlink
